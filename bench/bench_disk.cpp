// What the data folder's disk costs the program: whole runs of the game as the headless program runs
// them (data folder, game start-up with analytics, Level1, shut-down), each in a process of its own, with the data folder on the real disk and on
// tmpfs in turn (interleaved, so both meet the same load).
//
// - BM_Level1AutoplayDataFolder: Level1 played by --autoplay to its end; `disk_x_realtime` and
//   `tmpfs_x_realtime` are game seconds per wall second, `disk_vs_tmpfs` their ratio;
//   `main_syncs_play` the fdatasync/fsync calls made on the main thread after frame 0 (per run, on
//   the disk), `main_syncs_startup` those up to the end of frame 0, `writer_syncs` those of the disk
//   writer, `main_waited_ms` the time the main thread waited for the writer between frame 0 and the
//   shut-down (pacing), `shutdown_waited_ms` in the shut-down (its save returns once synced).
// - BM_StartUpToFirstFrame: `--frames 1`, a first launch on a fresh folder and a second on the same
//   folder: `*_first_ms` / `*_second_ms` from the program's start to the end of frame 0,
//   `*_frame0_ms` frame 0 alone (first launch), and the disk/tmpfs ratios; `*_waited_ms` the time the
//   main thread waited for the disk writer up to the end of frame 0; `first_<step>_*_ms` and
//   `second_<step>_*_ms` each launch's steps (data folder and store, content, graphics, services, the
//   scene, frame 0).
//
// Run it alone (the processes are forked from the benchmark, which must not have started the game
// itself): dustwain_bench --benchmark_filter='Level1AutoplayDataFolder|StartUpToFirstFrame'. The real
// disk is the build folder's (DUSTWAIN_BENCH_DISK_DIR to choose another), tmpfs is /dev/shm
// (DUSTWAIN_BENCH_TMPFS_DIR).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DiskWriter.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectory.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/scope/EngineScope.h"
#include "engine/ui/Canvas.h"
#include "game/Audio/AudioSettings.h"
#include "game/GameContent.h"
#include "game/Run/Autoplay.h"
#include "game/Run/GameScope.h"
#include "game/Run/GameStart.h"
#include "tests/support/SyncInterposer.h"

namespace {

// --- Counting syncs by thread: the program's own calls and SQLite's come here first ----------------

// Where a start-up's time goes: the steps of RunProgram up to the end of frame 0, in order.
enum StartUpStep { kFolder, kContent, kGraphics, kServices, kScene, kFrame0, kStartUpSteps };
constexpr const char* kStepNames[kStartUpSteps] = {"folder", "content", "graphics", "services", "scene", "frame0"};
std::chrono::steady_clock::time_point g_stepEnds[kStartUpSteps];
void EndStep(StartUpStep step) { g_stepEnds[step] = std::chrono::steady_clock::now(); }

std::atomic<bool> g_counting{false};
std::atomic<bool> g_frame0Done{false};
std::thread::id g_mainThread;
double g_waitedBeforeShutDown = 0;
std::int64_t g_framesRun = 0;  // read before the shut-down, which resets the frame count
std::atomic<int> g_mainSyncsStartUp{0}, g_mainSyncsPlay{0}, g_otherSyncs{0};

}  // namespace

void SyncInterposer::OnSync() {
    if (!g_counting) return;
    if (std::this_thread::get_id() != g_mainThread) ++g_otherSyncs;
    else if (!g_frame0Done) ++g_mainSyncsStartUp;
    else ++g_mainSyncsPlay;
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

/// What one run in a child process measured.
struct RunFigures {
    double wallSeconds = 0;     // RunProgram from its call to its return
    double firstFrameEnd = 0;   // from the call to the end of frame 0
    double frame0 = 0;          // frame 0 alone
    std::int64_t frames = 0;    // frames run
    int mainSyncsStartUp = 0;   // on the main thread up to the end of frame 0
    int mainSyncsPlay = 0;      // on the main thread afterwards
    int otherSyncs = 0;         // on other threads (the disk writer)
    double mainWaited = 0;      // seconds the main thread waited for the disk writer during play
    double shutDownWaited = 0;  // and in the shut-down (the last save waits for its sync)
    double startUpWaited = 0;   // seconds the main thread waited for the disk writer up to the end of frame 0
    double steps[kStartUpSteps] = {};  // seconds each step of the start-up took
    int exitCode = -1;
};

fs::path FolderFromEnvironment(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? fs::path(value) : fallback;
}

fs::path DiskRoot() { return FolderFromEnvironment("DUSTWAIN_BENCH_DISK_DIR", fs::path(DUSTWAIN_SOURCE_DIR) / "build" / "bench-data"); }
fs::path TmpfsRoot() { return FolderFromEnvironment("DUSTWAIN_BENCH_TMPFS_DIR", "/dev/shm/dustwain-bench"); }

/// A fresh private folder under `root`.
fs::path FreshFolder(const fs::path& root, const std::string& name) {
    fs::create_directories(root);
    const fs::path folder = root / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return folder;
}

/// What one run does: the desktop program's headless path (content, the data folder, the game's
/// start-up, Level1 with the built-in player until its end popup, or `frames` frames; shut-down).
struct RunPlan {
    fs::path dataFolder;
    std::uint64_t seed = 1;
    bool autoplay = true;
    std::int64_t frames = 0;  // 0: until the end popup
};

/// The program's steps, as Dustwain::App::Program takes them for a headless run; the exit code.
int RunProgram(const RunPlan& plan) {
    namespace Run = Orbelle::Dustwain::Run;
    Engine::EngineScope scope({}, Run::GameScopeParts());
    Engine::Log::SetLevel(Engine::LogLevel::Error);
    Engine::Application::SetProductInfo("Dustwain", "bench");
    Engine::Random::InitState(plan.seed);
    Engine::Resources::SetContentRoot(fs::path(DUSTWAIN_SOURCE_DIR) / "content");
    std::string problem;
    if (!Engine::DataDirectory::MakePrivateFolder(plan.dataFolder, problem)) return 2;
    Engine::PreferenceStore::OpenMain(plan.dataFolder);
    if (!Engine::PreferenceStore::Main().IsPersistent()) return 2;
    Engine::DataDirectory::Set(plan.dataFolder);
    EndStep(kFolder);
    Run::GameStart::RegisterContent();
    Run::GameStart::ConnectModules();
    EndStep(kContent);
    if (!Engine::Graphics::OpenHeadless(540, 960, problem)) return 1;
    Engine::Canvas::SetBuildGeometryOnlyWhenDrawn(true);
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    EndStep(kGraphics);
    Run::GameStart::StartServices(Run::DebugMenuMode::Off);
    EndStep(kServices);
    if (!Run::GameStart::LoadFirstScene(Orbelle::Dustwain::Level1Name)) return 1;
    EndStep(kScene);
    if (plan.autoplay) Run::StartAutoplay(plan.seed);
    const std::function<bool()> ended = Run::StopOnceEndPopupShown();
    const std::int64_t cap = plan.frames > 0 ? plan.frames : Run::AutoplayFrameCap;
    for (std::int64_t frame = 0; frame < cap; ++frame) {
        Engine::Frame::Run(static_cast<float>(kFrameSeconds));
        if (plan.frames == 0 && ended()) break;
    }
    g_waitedBeforeShutDown = Engine::DiskWriter::Shared().SecondsWaited();
    g_framesRun = Engine::Time::FrameCount();
    scope.End();
    return 0;
}

/// Runs `plan` in a forked child and returns what it measured.
RunFigures RunInChild(const RunPlan& plan) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        RunFigures figures;
        g_mainThread = std::this_thread::get_id();
        Clock::time_point frame0Begin{}, frame0End{};
        double waitedAtFrame0End = 0;
        // Frame 0's edges: the first system of its first phase and the last of its last.
        Engine::Frame::AddSystem(
            Engine::FramePhase::PlatformEvents,
            [&] {
                if (frame0Begin == Clock::time_point{}) frame0Begin = Clock::now();
            },
            -1000000);
        Engine::Frame::AddSystem(
            Engine::FramePhase::EndOfFrame,
            [&] {
                if (frame0End != Clock::time_point{}) return;
                frame0End = Clock::now();
                EndStep(kFrame0);
                g_frame0Done = true;
                waitedAtFrame0End = Engine::DiskWriter::Shared().SecondsWaited();
            },
            1000000);
        std::freopen("/dev/null", "w", stderr);
        g_counting = true;
        const Clock::time_point start = Clock::now();
        figures.exitCode = RunProgram(plan);
        figures.mainWaited = g_waitedBeforeShutDown - waitedAtFrame0End;
        figures.shutDownWaited = Engine::DiskWriter::Shared().SecondsWaited() - g_waitedBeforeShutDown;
        figures.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        g_counting = false;
        figures.firstFrameEnd = std::chrono::duration<double>(frame0End - start).count();
        figures.frame0 = std::chrono::duration<double>(frame0End - frame0Begin).count();
        figures.startUpWaited = waitedAtFrame0End;
        for (int step = 0; step < kStartUpSteps; ++step)
            figures.steps[step] = std::chrono::duration<double>(g_stepEnds[step] - (step == 0 ? start : g_stepEnds[step - 1])).count();
        figures.frames = g_framesRun;
        figures.mainSyncsStartUp = g_mainSyncsStartUp;
        figures.mainSyncsPlay = g_mainSyncsPlay;
        figures.otherSyncs = g_otherSyncs;
        (void)!::write(channel[1], &figures, sizeof figures);
        ::_exit(0);
    }
    ::close(channel[1]);
    RunFigures figures;
    if (::read(channel[0], &figures, sizeof figures) != static_cast<ssize_t>(sizeof figures)) figures.exitCode = -2;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return figures;
}

void BM_Level1AutoplayDataFolder(benchmark::State& state) {
    double diskWall = 0, tmpfsWall = 0, diskGame = 0, tmpfsGame = 0;
    double startUpSyncs = 0, playSyncs = 0, writerSyncs = 0, waited = 0, shutDownWaited = 0;
    std::int64_t runs = 0, seed = 1;
    const fs::path disk = FreshFolder(DiskRoot(), "level1"), tmpfs = FreshFolder(TmpfsRoot(), "level1");
    for (auto _ : state) {
        // The same seed on both, disk first on odd runs and tmpfs first on even ones.
        const std::uint64_t runSeed = static_cast<std::uint64_t>(seed++);
        for (int turn = 0; turn < 2; ++turn) {
            const bool onDisk = (turn == 0) == (runs % 2 == 0);
            const RunFigures figures = RunInChild({onDisk ? disk : tmpfs, runSeed, true, 0});
            if (figures.exitCode != 0) {
                state.SkipWithError(("the program exited with " + std::to_string(figures.exitCode)).c_str());
                return;
            }
            const double game = static_cast<double>(figures.frames) * kFrameSeconds;
            if (onDisk) {
                diskWall += figures.wallSeconds;
                diskGame += game;
                startUpSyncs += figures.mainSyncsStartUp;
                playSyncs += figures.mainSyncsPlay;
                writerSyncs += figures.otherSyncs;
                waited += figures.mainWaited;
                shutDownWaited += figures.shutDownWaited;
            } else {
                tmpfsWall += figures.wallSeconds;
                tmpfsGame += game;
            }
        }
        ++runs;
    }
    fs::remove_all(disk);
    fs::remove_all(tmpfs);
    const auto perRun = [&](double total) { return runs ? total / static_cast<double>(runs) : 0.0; };
    state.counters["disk_x_realtime"] = diskWall > 0 ? diskGame / diskWall : 0;
    state.counters["tmpfs_x_realtime"] = tmpfsWall > 0 ? tmpfsGame / tmpfsWall : 0;
    state.counters["disk_vs_tmpfs"] = diskWall > 0 && tmpfsGame > 0 ? (diskGame / diskWall) / (tmpfsGame / tmpfsWall) : 0;
    state.counters["main_syncs_startup"] = perRun(startUpSyncs);
    state.counters["main_syncs_play"] = perRun(playSyncs);
    state.counters["writer_syncs"] = perRun(writerSyncs);
    state.counters["main_waited_ms"] = 1000 * perRun(waited);
    state.counters["shutdown_waited_ms"] = 1000 * perRun(shutDownWaited);
}
BENCHMARK(BM_Level1AutoplayDataFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    double sums[2][3] = {};  // [disk, tmpfs][first launch, second launch, frame 0 of the first]
    double steps[2][2][kStartUpSteps] = {};  // [disk, tmpfs][first, second launch][step]
    double waited[2][2] = {};                   // [disk, tmpfs][first, second launch]: waits for the writer
    int syncs = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const int where = (turn == 0) == (rounds % 2 == 0) ? 0 : 1;
            const fs::path folder = FreshFolder(where == 0 ? DiskRoot() : TmpfsRoot(), "start");
            const RunPlan plan{folder, 1, false, 1};
            const RunFigures first = RunInChild(plan);
            const RunFigures second = RunInChild(plan);
            fs::remove_all(folder);
            if (first.exitCode != 0 || second.exitCode != 0) {
                state.SkipWithError("the program failed");
                return;
            }
            sums[where][0] += first.firstFrameEnd;
            sums[where][1] += second.firstFrameEnd;
            sums[where][2] += first.frame0;
            for (int step = 0; step < kStartUpSteps; ++step) {
                steps[where][0][step] += first.steps[step];
                steps[where][1][step] += second.steps[step];
            }
            waited[where][0] += first.startUpWaited;
            waited[where][1] += second.startUpWaited;
            if (where == 0) syncs += first.mainSyncsStartUp + second.mainSyncsStartUp;
        }
        ++rounds;
    }
    const double n = static_cast<double>(rounds);
    const char* names[2] = {"disk", "tmpfs"};
    for (int where = 0; where < 2; ++where) {
        state.counters[std::string(names[where]) + "_first_ms"] = 1000 * sums[where][0] / n;
        state.counters[std::string(names[where]) + "_second_ms"] = 1000 * sums[where][1] / n;
        state.counters[std::string(names[where]) + "_frame0_ms"] = 1000 * sums[where][2] / n;
        state.counters[std::string(names[where]) + "_first_waited_ms"] = 1000 * waited[where][0] / n;
        state.counters[std::string(names[where]) + "_second_waited_ms"] = 1000 * waited[where][1] / n;
        for (int launch = 0; launch < 2; ++launch)
            for (int step = 0; step < kStartUpSteps; ++step)
                state.counters[std::string(launch == 0 ? "first_" : "second_") + kStepNames[step] + "_" + names[where] + "_ms"] =
                    1000 * steps[where][launch][step] / n;
    }
    state.counters["first_disk_vs_tmpfs"] = sums[1][0] > 0 ? sums[0][0] / sums[1][0] : 0;
    state.counters["second_disk_vs_tmpfs"] = sums[1][1] > 0 ? sums[0][1] / sums[1][1] : 0;
    state.counters["main_syncs_to_frame0_end"] = syncs / (2 * n);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
