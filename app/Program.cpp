#include "app/Program.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/BuildIdentity.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/ContentLocation.h"
#include "app/DataFolder.h"
#include "app/DesktopDisplay.h"
#include "app/EndOfRun.h"
#include "app/FullscreenToggle.h"
#include "app/PauseRequest.h"
#include "app/ProgramStart.h"
#include "app/RunLoops.h"
#include "app/RunSummary.h"
#include "app/SceneChoice.h"
#include "app/ScreenshotFile.h"
#include "app/WindowSettings.h"
#include "engine/audio/Audio.h"
#include "game/Audio/AudioSettings.h"
#include "game/Audio/GameSounds.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/input/InputReplay.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Title/TitleScene.h"

namespace Dustwain::App {
namespace {

/// Frames a headless autoplay runs at most (15 minutes of game time).
constexpr std::int64_t AutoplayFrameCap = 60 * 60 * 15;

int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "dustwain: %s\n", message.c_str());
    return code;
}

/// Checks before the run that the replay can be written where asked, so a run is never lost at the end.
bool CheckReplayFile(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        error = "option --record cannot write " + path;
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
    Options options;
    std::string error;
    switch (ParseCommandLine(args, options, error)) {
        case CommandLineAction::Error: return Fail(error);
        case CommandLineAction::Help: std::fputs(HelpText().c_str(), stdout); return 0;
        case CommandLineAction::Version: std::printf("dustwain %s\n", DUSTWAIN_VERSION); return 0;
        case CommandLineAction::Run: break;
    }
    if (!options.screenshotPath.empty()) {
        if (options.frames && *options.frames == 0) return Fail("option --screenshot needs at least one frame, not --frames 0");
        if (!CheckScreenshotFile(options.screenshotPath, error)) return Fail(error);
    }

    // A replay brings its own scene, size and seed; one made by another build would not repeat its run.
    Engine::ReplayData replay;
    if (!options.replayPath.empty()) {
        if (!Engine::ReadReplayFile(options.replayPath, replay, error)) return Fail(error);
        if (replay.build != BuildIdentity())
            return Fail("the replay " + options.replayPath + " was made by another build (" + replay.build + "); this is " + BuildIdentity());
        options.seed = replay.seed;
        options.level = replay.scene;
        options.width = replay.width;
        options.height = replay.height;
        options.sizeGiven = true;
    }
    if (!options.recordPath.empty() && !CheckReplayFile(options.recordPath, error)) return Fail(error);
    if (!options.summaryPath.empty() && !CheckSummaryFile(options.summaryPath, error)) return Fail(error);

    if (!options.logLevel.empty()) {
        Engine::LogLevel level;
        Engine::Log::TryParseLevel(options.logLevel, level);
        Engine::Log::SetLevel(level);
    }
    Engine::Application::SetProductInfo("Dustwain", DUSTWAIN_VERSION);
    const std::uint64_t seed = options.seed ? *options.seed : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());
    Engine::Random::InitState(seed);

    std::filesystem::path contentRoot;
    if (!FindContentRoot(options.contentDir, ContentCandidates(ExecutableDir(), std::filesystem::current_path()), contentRoot, error))
        return Fail(error);
    Engine::Log::Debug("content: " + contentRoot.string());
    Engine::Resources::SetContentRoot(contentRoot);

    if (!OpenDataFolder(options.dataDir, error)) return Fail(error);
    // A playback starts from the stored values the recording started from, in a store of its own, so it
    // plays the same and leaves the player's purse, progress and hints as they were.
    if (!options.replayPath.empty()) {
        Engine::PreferenceStore::Main() = Engine::PreferenceStore();
        Orbelle::Dustwain::RestoreStoredPlayState(replay.storedState);
    }
    const std::map<std::string, std::string> startState = Orbelle::Dustwain::CaptureStoredPlayState();

    try {
        RegisterProgramContent();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }

    // A window opens on the title; a headless run (tests and tools) plays Level1. Any scene is reached
    // with --level.
    std::string sceneName = options.headless ? Orbelle::Dustwain::Level1Name : Orbelle::Dustwain::Title::TitleSceneName;
    if (!options.level.empty() && !ChooseScene(options.level, Engine::SceneLoader::Names(), sceneName, error)) return Fail(error);

    // The analytics module's settings are shipped content too: checked like the rest, once every tracker
    // type they may name is registered (the consent module joins analytics here, registering its
    // tracker), before a window opens and before the module starts (which would only log the fault).
    try {
        ConnectModules();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    // The device comes first: the screen's size, dpi and refresh rate are known before anything starts.
    WindowSize drawn{options.width, options.height};
    if (options.headless) {
        if (!Engine::Graphics::OpenHeadless(options.width, options.height, error)) return Fail(error, 1);
        // Headless, only a captured frame is drawn: the interface builds its geometry for that one alone.
        Engine::Canvas::SetBuildGeometryOnlyWhenDrawn(true);
    } else {
        if (!DesktopDisplay::Open(error)) return Fail(error);
        // The window comes back as the player left it, unless the command line names a size.
        const WindowSettingsValues stored = WindowSettings::Load();
        if (!options.sizeGiven && stored.width > 0) {
            options.width = stored.width;
            options.height = stored.height;
        }
        const WindowSize size = DesktopDisplay::FirstWindowSize({options.width, options.height});
        if (!Engine::Graphics::OpenWindow("Dustwain", size.width, size.height, error)) {
            DesktopDisplay::Close();
            return Fail(error, 1);
        }
        drawn = DesktopDisplay::FitAndCentre(Engine::Graphics::Window());
        if (stored.fullscreen && !options.sizeGiven) {
            FullscreenToggle::Toggle(Engine::Graphics::Window());
            drawn = {Engine::Screen::Width(), Engine::Screen::Height()};
        }
    }
    // Sound: the player's volumes, the game's sounds, and a device only where there is a window.
    // (headless runs synthesise nothing: nothing would hear it).
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    if (!options.headless && Engine::Audio::OpenDevice()) Orbelle::Dustwain::Audio::GameSounds::Load();
    if (options.safeArea) {
        // The window may have been made smaller to fit the display: the insets must fit what it is.
        const auto& a = *options.safeArea;
        if (!CheckSafeAreaFits(a, drawn.width, drawn.height, error)) {
            ShutDownProgram();
            return Fail(error);
        }
        Engine::Screen::SetSafeAreaInsets(a[0], a[1], a[2], a[3]);
    }

    StartGameServices(options.debugMenu);
    Engine::SceneLoader::LoadSceneNow(sceneName);
    // The scene is built and its first frame comes next: what a driver of the window waits for.
    Engine::Log::Debug("playing scene '" + sceneName + "'");

    // Escape belongs to the level's pause panel (its controller reads the key) while a level runs;
    // elsewhere it quits.
    SetPauseRequestHandler([] { return Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelRunRecord>() != nullptr; });
    if (options.autoplay) {
        AutoplayOptions autoplay;
        autoplay.campaign = options.campaign;
        autoplay.style = options.autoplayStyle == "idle"         ? AutoplayStyle::Idle
                         : options.autoplayStyle == "no-pickups" ? AutoplayStyle::NoPickups
                                                                 : AutoplayStyle::Normal;
        StartAutoplay(seed, autoplay);
    }

    RunLimits limits;
    limits.frames = options.frames;
    limits.seconds = options.seconds;
    limits.captureLastFrame = !options.screenshotPath.empty();
    if (!options.replayPath.empty()) {
        const auto recorded = static_cast<std::int64_t>(replay.frameSeconds.size());
        limits.frames = limits.frames ? std::min(*limits.frames, recorded) : recorded;
        limits.seconds.reset();
        Engine::InputReplay::StartPlayback(std::move(replay));
    } else if (!options.recordPath.empty()) {
        Engine::ReplayData header;
        header.build = BuildIdentity();
        header.seed = seed;
        header.scene = sceneName;
        header.width = Engine::Screen::Width();
        header.height = Engine::Screen::Height();
        header.storedState = startState;
        Engine::InputReplay::StartRecording(header);
    }
    if (options.headless && options.autoplay && !options.frames && !options.seconds) {
        // A headless autoplay plays the run to its end: it stops once the end popup has been shown
        // for a moment, or after a long cap should a run never end.
        limits.frames = AutoplayFrameCap;
        // In a campaign a win's popup is pressed through to the next level instead.
        limits.stopWhen = [shownFor = 0.0f]() mutable {
            if (EndPopupShown() && AutoplayEndsAtThisPopup())
                shownFor += Engine::Time::UnscaledDeltaTime();
            else
                shownFor = 0.0f;
            return shownFor >= EndPopupSeconds;
        };
    }
    const std::int64_t frames = options.headless ? RunHeadless(limits) : RunWindowLoop(limits);
    // A replay's window is the recording's, not the player's choice: it is not remembered.
    if (!options.headless && options.replayPath.empty()) WindowSettings::Store(Engine::Graphics::Window());
    Engine::Log::Info("ran " + std::to_string(frames) + " frames of scene '" + sceneName + "'");

    int code = 0;
    if (!options.summaryPath.empty() && !WriteRunSummary(options.summaryPath, frames, error)) code = Fail(error, 1);
    if (Engine::InputReplay::Recording() && !Engine::WriteReplayFile(options.recordPath, Engine::InputReplay::Data(), error))
        code = Fail(error, 1);
    Engine::InputReplay::Stop();
    if (limits.captureLastFrame) {
        Engine::FramePixels pixels;
        if (!Engine::Graphics::TakeCapture(pixels))
            code = Fail("the last frame could not be read for --screenshot", 1);
        else if (!WriteScreenshotFile(options.screenshotPath, pixels, error))
            code = Fail(error, 1);
    }
    StopAutoplay();
    SetPauseRequestHandler({});
    ShutDownProgram();
    return code;
}

}  // namespace Dustwain::App
