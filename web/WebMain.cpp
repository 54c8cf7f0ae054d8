// The browser's program: the game's own start-up (GameStart), then the browser's animation frames drive
// the engine's shared frame step (FrameStep), as the desktop's loops do. The page (page/) passes its
// address's query as the arguments (WebOptions.h), shows a loading bar until the first frame and a
// "tap to play" that unlocks sound.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PauseRequest.h"
#include "engine/platform/loop/FrameStep.h"
#include "engine/platform/web/BrowserFrameLoop.h"
#include "engine/platform/web/BrowserPage.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/FetchTransport.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "game/Audio/AudioSettings.h"
#include "game/GameContent.h"
#include "game/Run/Autoplay.h"
#include "game/Run/GameAudio.h"
#include "game/Run/GameKeys.h"
#include "game/Run/GameStart.h"
#include "game/Run/LegalTermsGate.h"
#include "game/Run/RunSummary.h"
#include "game/Title/TitleScene.h"
#include "packages/analytics/Runtime/Core/Adapters/OutboxUploader.h"
#include "web/WebFrameTimes.h"
#include "web/WebOptions.h"
#include "web/WebStatus.h"

namespace Dustwain::Web {
namespace {

namespace Game = Orbelle::Dustwain::Run;

/// Where the page's preloaded content and the stored data live in the program's file system.
constexpr const char* ContentFolder = "/content";
constexpr const char* StorageFolder = "/persistent";
constexpr const char* DataFolder = "/persistent/dustwain";
/// The autoplay's fixed frame time, a headless desktop run's, so that a seed repeats its run.
constexpr float FixedFrameSeconds = 1.0f / 60.0f;
/// Wall time a fast autoplay may spend on frames per display refresh (the rest is the browser's).
constexpr double FastBudgetMilliseconds = 12.0;
/// The longest frame time handed to the game: a tab coming back after a while is not one long frame.
constexpr double LongestFrameSeconds = 0.1;

struct WebRun {
    WebOptions options;
    std::uint64_t seed = 0;
    bool playing = false;  // false until the player's first tap (the built-in player starts at once)
    bool firstFrameShown = false;
    bool summaryReported = false;
    bool soundWanted = false;  // the audio device opens, and the sounds are made, after the first frame
    double fixedClock = 0.0;  // wall time not yet run as fixed frames (autoplay in real time)
    std::unique_ptr<Engine::FrameStep> step;
    WebFrameTimes frameTimes;
};
WebRun& State() {
    static auto* run = new WebRun();
    return *run;
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "dustwain: %s\n", message.c_str());
    Engine::BrowserPage::Report("error", message);
}

/// Escape and a gamepad's Start ask for a pause, as on a desktop (the level's pause panel takes them).
void InstallPauseKeys() {
    Engine::Input::Install();
    // Order 10: after the input system (order 0) applied this frame's events.
    Engine::Frame::AddSystem(Engine::FramePhase::PlatformEvents, [] {
        if (Engine::Input::GetKeyDown(Engine::Key::Escape) || Engine::Input::GetGamepadButtonDown(Engine::GamepadButton::Start))
            Engine::RequestPause();
    }, 10);
}

/// One frame through the shared frame step, timed from `start` (the page's clock in milliseconds);
/// `drawn` false for the frames a refresh skips. Returns the clock at its end, so that a loop of
/// frames reads the clock once per frame: each read is a call out to the page's script, and at the
/// fast autoplay's rate four reads a frame cost several per cent of the step.
double RunFrame(float seconds, bool drawn, double start) {
    WebRun& run = State();
    Engine::Graphics::SetWindowFramesDrawn(drawn);
    run.step->Run(seconds);
    const double end = emscripten_get_now();
    run.frameTimes.Add(end - start, drawn);
    Engine::Graphics::SetWindowFramesDrawn(true);
    return end;
}
double RunFrame(float seconds, bool drawn) { return RunFrame(seconds, drawn, emscripten_get_now()); }

/// Once the autoplay's run is over (its end popup shown for a moment), its summary goes to the page:
/// what a headless desktop run writes to --summary.
void ReportRunEnd() {
    WebRun& run = State();
    if (run.summaryReported || !run.step->Finished()) return;
    run.summaryReported = true;
    Engine::BrowserPage::Report("summary", Game::RunSummaryJson(run.step->Frames()));
    // The page goes on as a player's: the end popup stays and answers taps.
    run.step = std::make_unique<Engine::FrameStep>(Engine::RunLimits{});
}

bool Step(double elapsed) {
    WebRun& run = State();
    if (!run.firstFrameShown) {
        RunFrame(FixedFrameSeconds, true);
        run.firstFrameShown = true;
        Engine::BrowserPage::Report("firstFrame", std::to_string(emscripten_get_now()));
        return true;
    }
    if (run.soundWanted) {
        // The audio device opens once the first frame is on screen: the browser's audio context takes
        // a twentieth of a second to make (more on a busy machine), and plays nothing before the
        // player's first tap anyway. The level's sound listeners start their loops then.
        run.soundWanted = false;
        if (Engine::Audio::OpenDevice()) Orbelle::Dustwain::Audio::GameAudio::OutputOpened();
    }
    if (!run.playing) return true;  // the first frame waits under "tap to play"
    if (run.options.autoplay && !run.summaryReported) {
        // Fixed steps, as a headless desktop run: as many as fit in the refresh (fast), or as many as
        // the wall time asks for; only the last of them is drawn.
        if (run.options.fast) {
            double now = emscripten_get_now();
            const double until = now + FastBudgetMilliseconds;
            do {
                now = RunFrame(FixedFrameSeconds, now + 1.0 >= until, now);
                ReportRunEnd();
            } while (!run.summaryReported && now < until);
            return true;
        }
        run.fixedClock = std::min(run.fixedClock + elapsed, 4.0 * FixedFrameSeconds);
        while (run.fixedClock >= FixedFrameSeconds && !run.summaryReported) {
            run.fixedClock -= FixedFrameSeconds;
            RunFrame(FixedFrameSeconds, run.fixedClock < FixedFrameSeconds);
            ReportRunEnd();
        }
        return true;
    }
    RunFrame(static_cast<float>(std::clamp(elapsed, 0.0, LongestFrameSeconds)), true);
    return !Engine::Application::IsQuitRequested();
}

/// The store and the modules' files in the browser's storage (or in memory when it keeps none).
void OpenStoredData(bool persistent) {
    if (!persistent) {
        Engine::Log::Warning("the browser keeps no storage for this page: progress lasts until it closes");
        return;
    }
    Engine::PreferenceStore::OpenMain(DataFolder);
    Engine::DataDirectory::Set(DataFolder);
}

void StartGame(bool persistent) {
    WebRun& run = State();
    const WebOptions& options = run.options;
    if (!options.logLevel.empty()) {
        Engine::LogLevel level;
        if (Engine::Log::TryParseLevel(options.logLevel, level)) Engine::Log::SetLevel(level);
    }
    Engine::Application::SetProductInfo("Dustwain", DUSTWAIN_VERSION);
    run.seed = options.seed ? *options.seed : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());
    Engine::Random::InitState(run.seed);
    Engine::Resources::SetContentRoot(ContentFolder);
    OpenStoredData(persistent);

    try {
        Game::GameStart::RegisterContent();
        Game::GameStart::ConnectModules();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    // As on a desktop: a player starts at the title, the built-in player in the level.
    std::string sceneName = !options.level.empty() ? options.level
                            : options.autoplay     ? std::string(Orbelle::Dustwain::Level1Name)
                                                   : std::string(Orbelle::Dustwain::Title::TitleSceneName);
    const std::vector<std::string> names = Engine::SceneLoader::Names();
    if (std::find(names.begin(), names.end(), sceneName) == names.end()) {
        std::string known;
        for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
        return Fail("no scene named '" + sceneName + "' (there are: " + known + ")");
    }

    // A 1 × 1 request: the canvas takes its size from the page's CSS, at the device's pixel ratio.
    std::string error;
    if (!Engine::Graphics::OpenWindow("Dustwain", 1, 1, error)) return Fail(error);
    // A fast autoplay leaves most frames undrawn: their interface geometry waits for a drawn one (a
    // drawn frame draws the same either way).
    Engine::Canvas::SetBuildGeometryOnlyWhenDrawn(true);
    Engine::BrowserPage::Install();
    Engine::FetchTransport::Install();
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    // The audio device and the sounds come after the first frame (Step), so the page shows the game
    // sooner.
    run.soundWanted = true;

    const Game::DebugMenuMode debugMenu = options.debugMenu == "off"    ? Game::DebugMenuMode::Off
                                         : options.debugMenu == "open" ? Game::DebugMenuMode::Open
                                                                       : Game::DebugMenuMode::On;
    Game::GameStart::StartServices(debugMenu);
    Kitwork::Analytics::OutboxUploader::StartIfConfigured();
    Game::GameStart::LoadFirstScene(sceneName);
    // A player's first visit asks for the legal terms before play; the built-in player's run repeats
    // the desktop's and leaves it out.
    if (!options.autoplay) Game::LegalTermsGate::Open();
    Engine::SdlInput::Install();
    // No end-of-poll marker event: pushing it reads SDL's clock, a call out to the page's script, on
    // every frame. The input poll stops at an empty queue all the same.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    InstallPauseKeys();
    Game::InstallGameKeys();

    Engine::RunLimits limits;
    if (options.autoplay) {
        // As a headless desktop autoplay: to the end popup shown for a moment, or a long cap.
        limits.frames = Game::AutoplayFrameCap;
        limits.stopWhen = Game::StopOnceEndPopupShown();
        Game::StartAutoplay(run.seed);
        run.playing = true;  // nobody taps for the built-in player
    }
    run.step = std::make_unique<Engine::FrameStep>(std::move(limits));
    Engine::BrowserPage::Report("started", sceneName);
    Engine::BrowserFrameLoop::Start(Step);
}

}  // namespace
}  // namespace Dustwain::Web

extern "C" {

/// The page's "tap to play": frames start running.
EMSCRIPTEN_KEEPALIVE void dustwain_play() { Dustwain::Web::State().playing = true; }

/// Starts the frame-time figures afresh (a benchmark's measured stretch begins).
EMSCRIPTEN_KEEPALIVE void dustwain_reset_frame_times() { Dustwain::Web::State().frameTimes = {}; }

/// The program's state for the page and its tests, as JSON text (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* dustwain_status() {
    static std::string text;
    const Dustwain::Web::WebRun& run = Dustwain::Web::State();
    text = Dustwain::Web::StatusJson(run.step ? run.step->Frames() : 0, run.playing, run.frameTimes).dump();
    return text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    using namespace Dustwain::Web;
    std::string error;
    if (!ParseWebOptions(std::vector<std::string>(argv + 1, argv + argc), State().options, error)) {
        Fail(error);
        return 2;
    }
    // Stored progress first: the preference store opens on what the browser kept.
    Engine::BrowserStorage::Mount(StorageFolder, StartGame);
    return 0;
}
