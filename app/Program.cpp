#include "app/Program.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/BuildIdentity.h"
#include "app/ContentLocation.h"
#include "app/DataFolder.h"
#include "app/SceneChoice.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/PrintableText.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/platform/desktop/RunLoops.h"
#include "engine/platform/desktop/ScreenshotFile.h"
#include "engine/platform/desktop/WindowSettings.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "game/Audio/AudioSettings.h"
#include "game/Audio/GameSounds.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/GameContent.h"
#include "game/Run/Autoplay.h"
#include "game/Run/EndOfRun.h"
#include "game/Run/GameIcon.h"
#include "game/Run/GameKeys.h"
#include "game/Run/GameStart.h"
#include "game/Run/LegalTermsGate.h"
#include "game/Run/RunSummary.h"
#include "game/Title/TitleScene.h"

namespace Dustwain::App {
namespace {

namespace Desktop = Engine::Desktop;
namespace Run = Orbelle::Dustwain::Run;

int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "dustwain: %s\n", message.c_str());
    return code;
}

}  // namespace

Stop Program::ReadCommandLine(const std::vector<std::string>& args) {
    std::string error;
    switch (ParseCommandLine(args, _options, error)) {
        case CommandLineAction::Error: return Fail(error);
        case CommandLineAction::Help: std::fputs(HelpText().c_str(), stdout); return 0;
        case CommandLineAction::Version: std::printf("dustwain %s\n", DUSTWAIN_VERSION); return 0;
        case CommandLineAction::Run: break;
    }
    return {};
}

Stop Program::CheckFiles() {
    std::string error;
    if (!_options.screenshotPath.empty()) {
        if (_options.frames && *_options.frames == 0) return Fail("option --screenshot needs at least one frame, not --frames 0");
        if (!Desktop::CheckScreenshotFile(_options.screenshotPath, error)) return Fail("option --screenshot: " + error);
    }
    // A replay brings its own scene, size and seed; one made by another build would not repeat its run.
    if (!_options.replayPath.empty()) {
        if (!Engine::ReadReplayFile(_options.replayPath, _replay, error)) return Fail(error);
        if (_replay.build != BuildIdentity())
            return Fail("the replay " + Engine::PrintableText(_options.replayPath) + " was made by another build (" +
                        Engine::PrintableExcerpt(_replay.build) + "); this is " + BuildIdentity());
        _options.seed = _replay.seed;
        _options.level = _replay.scene;
        _options.width = _replay.width;
        _options.height = _replay.height;
        _options.sizeGiven = true;
        _replayFrames = static_cast<std::int64_t>(_replay.frameSeconds.size());
    }
    if (!_options.recordPath.empty() && !Engine::CanWriteReplayFile(_options.recordPath, error)) return Fail("option --record " + error);
    if (!_options.summaryPath.empty() && !Run::CheckSummaryFile(_options.summaryPath, error)) return Fail(error);
    return {};
}

void Program::Configure() {
    if (!_options.logLevel.empty()) {
        Engine::LogLevel level;
        Engine::Log::TryParseLevel(_options.logLevel, level);
        Engine::Log::SetLevel(level);
    }
    Engine::Application::SetProductInfo("Dustwain", DUSTWAIN_VERSION);
    _seed = _options.seed ? *_options.seed : (std::uint64_t{std::random_device{}()} << 32 | std::random_device{}());
    Engine::Random::InitState(_seed);
}

Stop Program::FindContentAndData() {
    std::string error;
    std::filesystem::path contentRoot;
    if (!FindContentRoot(_options.contentDir, ContentCandidates(ExecutableDir(), std::filesystem::current_path()), contentRoot, error))
        return Fail(error);
    Engine::Log::Debug("content: " + contentRoot.string());
    Engine::Resources::SetContentRoot(contentRoot);
    if (!OpenDataFolder(_options.dataDir, error)) return Fail(error);
    // A playback starts from the stored values the recording started from, in a store of its own, so it
    // plays the same and leaves the player's purse, progress and hints as they were.
    if (!_options.replayPath.empty()) {
        Engine::PreferenceStore::Main() = Engine::PreferenceStore();
        Orbelle::Dustwain::RestoreStoredPlayState(_replay.storedState);
    }
    _startState = Orbelle::Dustwain::CaptureStoredPlayState();
    return {};
}

Stop Program::RegisterGame() {
    try {
        Run::GameStart::RegisterContent();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    // A window opens on the title; a headless run (tests and tools) plays Level1. Any scene is reached
    // with --level.
    std::string error;
    _sceneName = _options.headless ? Orbelle::Dustwain::Level1Name : Orbelle::Dustwain::Title::TitleSceneName;
    const std::string sceneSource = _options.replayPath.empty() ? "option --level" : "the replay " + Engine::PrintableText(_options.replayPath);
    if (!_options.level.empty() && !ChooseScene(_options.level, Engine::SceneLoader::Names(), _sceneName, error, sceneSource))
        return Fail(error);
    // The analytics module's settings are shipped content too: checked like the rest, once every
    // tracker type they may name is registered, before a window opens and before the module starts
    // (which would only log the fault).
    try {
        Run::GameStart::ConnectModules();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    return {};
}

Stop Program::OpenDevice() {
    // The device comes first: the screen's size, dpi and refresh rate are known before anything starts.
    std::string error;
    Desktop::WindowSize drawn{_options.width, _options.height};
    if (_options.headless) {
        if (!Engine::Graphics::OpenHeadless(_options.width, _options.height, error)) return Fail(error, 1);
        // Headless, only a captured frame is drawn: the interface builds its geometry for that one alone.
        Engine::Canvas::SetBuildGeometryOnlyWhenDrawn(true);
    } else {
        // The icon is the same picture the installation puts in the icon theme (a window manager scales it).
        const std::vector<std::uint8_t> icon = Run::GameIconPixels(Run::WindowIconSize);
        const Desktop::WindowRequest request{"Dustwain", {_options.width, _options.height}, _options.sizeGiven, icon.data(), Run::WindowIconSize};
        switch (Desktop::OpenDesktopWindow(request, drawn, error)) {
            case Desktop::WindowOpening::NoDisplay: return Fail(error);
            case Desktop::WindowOpening::WindowFailed: return Fail(error, 1);
            case Desktop::WindowOpening::Opened: break;
        }
    }
    // Sound: the player's volumes, the game's sounds, and a device only where there is a window
    // (headless runs synthesise nothing: nothing would hear it).
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    if (!_options.headless && Engine::Audio::OpenDevice()) Orbelle::Dustwain::Audio::GameSounds::Load();
    if (_options.safeArea) {
        // The window may have been made smaller to fit the display: the insets must fit what it is.
        const auto& a = *_options.safeArea;
        if (!CheckSafeAreaFits(a, drawn.width, drawn.height, error)) return Fail(error);
        Engine::Screen::SetSafeAreaInsets(a[0], a[1], a[2], a[3]);
    }
    return {};
}

void Program::StartRun() {
    Run::GameStart::StartServices(_options.debugMenu);
    Run::GameStart::LoadFirstScene(_sceneName);
    // A player's first launch in a window asks for the legal terms before play. Runs made for tools
    // and bug reports (headless, the built-in player, recordings and replays) leave it out, so that
    // they repeat the same run whatever the data folder answered before.
    const bool madeForTools = _options.headless || _options.autoplay || !_options.replayPath.empty() || !_options.recordPath.empty();
    if (!madeForTools) Run::LegalTermsGate::Open();
    if (_options.autoplay) {
        Run::AutoplayOptions autoplay;
        autoplay.campaign = _options.campaign;
        autoplay.style = _options.autoplayStyle == "idle"         ? Run::AutoplayStyle::Idle
                         : _options.autoplayStyle == "no-pickups" ? Run::AutoplayStyle::NoPickups
                                                                  : Run::AutoplayStyle::Normal;
        Run::StartAutoplay(_seed, autoplay);
    }
    if (!_options.replayPath.empty()) {
        Engine::InputReplay::StartPlayback(std::move(_replay));
    } else if (!_options.recordPath.empty()) {
        Engine::ReplayData header;
        header.build = BuildIdentity();
        header.seed = _seed;
        header.scene = _sceneName;
        header.width = Engine::Screen::Width();
        header.height = Engine::Screen::Height();
        header.storedState = _startState;
        Engine::InputReplay::StartRecording(header);
    }
}

std::int64_t Program::PlayFrames() {
    Engine::RunLimits limits;
    limits.frames = _options.frames;
    limits.seconds = _options.seconds;
    limits.captureLastFrame = !_options.screenshotPath.empty();
    if (!_options.replayPath.empty()) {
        limits.frames = limits.frames ? std::min(*limits.frames, _replayFrames) : _replayFrames;
        limits.seconds.reset();
    }
    if (_options.headless && _options.autoplay && !_options.frames && !_options.seconds) {
        // A headless autoplay plays the run to its end: it stops once the end popup has been shown
        // for a moment, or after a long cap should a run never end.
        limits.frames = Run::AutoplayFrameCap;
        limits.stopWhen = Run::StopOnceEndPopupShown();
    }
    std::int64_t frames = 0;
    if (_options.headless) {
        // The frame loop's own wall time, for comparing builds (the browser's benchmark reads it):
        // start-up and shut-down left out.
        const auto started = std::chrono::steady_clock::now();
        frames = Desktop::RunHeadless(limits);
        const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char timing[96];
        std::snprintf(timing, sizeof timing, "frame loop: %lld frames in %.3f ms", static_cast<long long>(frames), milliseconds);
        Engine::Log::Debug(timing);
    } else {
        _gameKeys = Run::InstallGameKeys();
        frames = Desktop::RunWindowLoop(limits);
        Run::RemoveGameKeys(_gameKeys);
        // A replay's window is the recording's, not the player's choice: it is not remembered.
        if (_options.replayPath.empty()) Desktop::WindowSettings::Store(Engine::Graphics::Window());
    }
    Engine::Log::Info("ran " + std::to_string(frames) + " frames of scene '" + _sceneName + "'");
    return frames;
}

int Program::WriteOutputs(std::int64_t frames) {
    std::string error;
    int code = 0;
    if (!_options.summaryPath.empty() && !Run::WriteRunSummary(_options.summaryPath, frames, error)) code = Fail(error, 1);
    if (Engine::InputReplay::Recording() && !Engine::WriteReplayFile(_options.recordPath, Engine::InputReplay::Data(), error))
        code = Fail(error, 1);
    Engine::InputReplay::Stop();
    if (!_options.screenshotPath.empty()) {
        Engine::FramePixels pixels;
        if (!Engine::Graphics::TakeCapture(pixels))
            code = Fail("the last frame could not be read for --screenshot", 1);
        else if (!Desktop::WriteScreenshotFile(_options.screenshotPath, pixels, error))
            code = Fail(error, 1);
    }
    return code;
}

}  // namespace Dustwain::App
