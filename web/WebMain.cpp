// The browser's program: the same start-up as the desktop's, then the browser's animation frames drive
// the engine's frame step. The page (shell.html) passes its address's query as the arguments, shows a
// loading bar until the first frame, and a "tap to play" that unlocks sound; see WebOptions.h.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/EndOfRun.h"
#include "app/PauseRequest.h"
#include "app/ProgramStart.h"
#include "app/RunSummary.h"
#include "app/SceneChoice.h"
#include "engine/audio/Audio.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/web/BrowserFrameLoop.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/FetchTransport.h"
#include "engine/render/Graphics.h"
#include "game/Audio/AudioSettings.h"
#include "game/Audio/GameSounds.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"
#include "web/WebFrameTimes.h"
#include "web/WebOptions.h"
#include "web/WebStatus.h"

namespace Dustwain::Web {
namespace {

/// Where the page's preloaded content and the stored data live in the program's file system.
constexpr const char* ContentFolder = "/content";
constexpr const char* StorageFolder = "/persistent";
constexpr const char* DataFolder = "/persistent/dustwain";
/// The autoplay's fixed frame time, as a headless desktop run's, so a seed repeats its run.
constexpr double FixedFrameSeconds = 1.0 / 60.0;
/// Wall time a fast autoplay may spend on frames per display refresh (the rest is the browser's).
constexpr double FastBudgetSeconds = 0.012;
/// The longest frame time handed to the game (a tab coming back after a while is not one long frame).
constexpr double LongestFrameSeconds = 0.1;

struct WebRun {
    WebOptions options;
    std::uint64_t seed = 0;
    bool playing = false;         // false until the player's first tap (autoplay plays at once)
    bool firstFrameShown = false;
    bool summaryReported = false;
    double autoplayClock = 0.0;   // wall time not yet run as fixed frames
    float endShownFor = 0.0f;    // as the desktop counts it, so both stop on the same frame
    std::int64_t frames = 0;
    WebFrameTimes frameTimes;
};
WebRun& Run() {
    static auto* run = new WebRun();
    return *run;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "dustwain: %s\n", message.c_str());
    Engine::BrowserPage::Report("error", message);
}

/// Escape and a gamepad's Start pause, M mutes: the desktop's keys that mean something in a page.
void InstallKeys() {
    Engine::Input::Install();
    Engine::Frame::AddSystem(Engine::FramePhase::PlatformEvents, [] {
        if (Engine::Input::GetKeyDown(Engine::Key::Escape) || Engine::Input::GetGamepadButtonDown(Engine::GamepadButton::Start))
            App::RequestPause();
        if (Engine::Input::GetKeyDown(Engine::Key::M)) Orbelle::Dustwain::Audio::AudioSettings::ToggleMute();
    }, 10);
}

/// One engine frame, timed.
void RunFrame(double seconds, bool drawn) {
    WebRun& run = Run();
    Engine::Graphics::SetWindowFramesDrawn(drawn);
    const double start = emscripten_get_now();
    Engine::Frame::Run(static_cast<float>(seconds));
    run.frameTimes.Add(emscripten_get_now() - start, drawn);
    ++run.frames;
}

/// After each autoplay frame: once the end popup has shown for a moment, the run's summary goes to
/// the page (what a headless desktop run writes to --summary).
void CheckRunEnd() {
    WebRun& run = Run();
    if (run.summaryReported || !run.options.autoplay) return;
    if (App::EndPopupShown()) run.endShownFor += Engine::Time::UnscaledDeltaTime();
    if (run.endShownFor < App::EndPopupSeconds) return;
    run.summaryReported = true;
    Engine::BrowserPage::Report("summary", App::RunSummaryJson(run.frames));
}

bool Step(double elapsed) {
    WebRun& run = Run();
    if (!run.firstFrameShown) {
        RunFrame(FixedFrameSeconds, true);
        run.firstFrameShown = true;
        Engine::BrowserPage::Report("firstFrame", std::to_string(emscripten_get_now()));
        return true;
    }
    if (!run.playing) return true;  // the first frame waits under "tap to play"
    if (run.options.autoplay && !run.summaryReported) {
        // Fixed steps, as a headless desktop run: in real time, or as many as fit (fast).
        int steps = 0;
        if (run.options.fast) {
            const double until = emscripten_get_now() + FastBudgetSeconds * 1000.0;
            do {
                RunFrame(FixedFrameSeconds, false);
                CheckRunEnd();
                ++steps;
            } while (!run.summaryReported && emscripten_get_now() < until);
            // The last state is what the page shows.
            Engine::Graphics::SetWindowFramesDrawn(true);
            return true;
        }
        run.autoplayClock = std::min(run.autoplayClock + elapsed, 4 * FixedFrameSeconds);
        while (run.autoplayClock >= FixedFrameSeconds && !run.summaryReported) {
            run.autoplayClock -= FixedFrameSeconds;
            ++steps;
            RunFrame(FixedFrameSeconds, run.autoplayClock < FixedFrameSeconds);
            CheckRunEnd();
        }
        if (steps == 0) Engine::Graphics::SetWindowFramesDrawn(true);
        return true;
    }
    RunFrame(std::clamp(elapsed, 0.0, LongestFrameSeconds), true);
    return true;
}

void StartGame(bool persistent) {
    WebRun& run = Run();
    const WebOptions& options = run.options;
    if (!options.logLevel.empty()) {
        Engine::LogLevel level;
        if (Engine::Log::TryParseLevel(options.logLevel, level)) Engine::Log::SetLevel(level);
    }
    Engine::Application::SetProductInfo("Dustwain", DUSTWAIN_VERSION);
    run.seed = options.seed ? *options.seed : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());
    Engine::Random::InitState(run.seed);
    Engine::Resources::SetContentRoot(ContentFolder);

    std::string error;
    if (!App::OpenDataFolder(persistent ? DataFolder : "", error)) return Fail(error);
    try {
        App::RegisterProgramContent();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    std::string sceneName = Orbelle::Dustwain::Level1Name;
    if (!options.level.empty() && !App::ChooseScene(options.level, Engine::SceneLoader::Names(), sceneName, error)) return Fail(error);
    try {
        App::ConnectModules();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }

    // A 1 × 1 request: the canvas takes its size from the page's CSS, at the device's pixel ratio.
    if (!Engine::Graphics::OpenWindow("Dustwain", 1, 1, error)) return Fail(error);
    Engine::BrowserPage::Install();
    Engine::FetchTransport::Install();
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    if (Engine::Audio::OpenDevice()) Orbelle::Dustwain::Audio::GameSounds::Load();

    const App::DebugMenuMode debugMenu = options.debugMenu == "off"    ? App::DebugMenuMode::Off
                                         : options.debugMenu == "open" ? App::DebugMenuMode::Open
                                                                       : App::DebugMenuMode::On;
    App::StartGameServices(debugMenu);
    Kitwork::Analytics::OutboxUploader::StartIfConfigured();
    Engine::SceneLoader::LoadSceneNow(sceneName);
    App::SetPauseRequestHandler(
        [] { return Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelRunRecord>() != nullptr; });
    Engine::SdlInput::Install();
    InstallKeys();
    if (options.autoplay) {
        App::StartAutoplay(run.seed);
        run.playing = true;  // nobody taps for the built-in player
    }
    Engine::BrowserPage::Report("started", sceneName);
    Engine::BrowserFrameLoop::Start(Step);
}

}  // namespace
}  // namespace Dustwain::Web

extern "C" {

/// The page's "tap to play": frames start running.
EMSCRIPTEN_KEEPALIVE void dustwain_play() { Dustwain::Web::Run().playing = true; }

/// Starts the frame-time figures afresh (a benchmark's measured stretch begins).
EMSCRIPTEN_KEEPALIVE void dustwain_reset_frame_times() { Dustwain::Web::Run().frameTimes = {}; }

/// The program's state for the page and its tests, as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* dustwain_status() {
    static std::string text;
    const Dustwain::Web::WebRun& run = Dustwain::Web::Run();
    text = Dustwain::Web::StatusJson(run.frames, run.playing, run.frameTimes).dump();
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    using namespace Dustwain::Web;
    std::string error;
    if (!ParseWebOptions(std::vector<std::string>(argv + 1, argv + argc), Run().options, error)) {
        Fail(error);
        return 2;
    }
    // Stored progress first: the preference store opens on what the browser kept.
    Engine::BrowserStorage::Mount(StorageFolder, StartGame);
    return 0;
}
