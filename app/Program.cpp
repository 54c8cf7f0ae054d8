#include "app/Program.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/DemoScene.h"
#include "app/RunLoops.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/GameContent.h"
#include "game/Services/Analytics/AnalyticsService.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"
#include "game/Samples/PolygonGallery.h"

namespace Dustwain::App {
namespace {

/// The content folder: the one asked for, else ./content, else the one beside the build folder.
bool FindContentRoot(const Options& options, std::filesystem::path& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!options.contentDir.empty()) {
        if (!fs::is_directory(options.contentDir, ec)) {
            error = "option --content-dir: '" + options.contentDir + "' is not a folder";
            return false;
        }
        out = options.contentDir;
        return true;
    }
    for (const fs::path& candidate : {fs::path("content"), fs::path(DUSTWAIN_SOURCE_DIR) / "content"}) {
        if (fs::is_directory(candidate, ec)) {
            out = candidate;
            return true;
        }
    }
    out = "content";  // nothing found: resources simply report missing files
    return true;
}

/// Checks what can be checked of the screenshot option before anything runs.
bool CheckScreenshot(const Options& options, std::string& error) {
    if (options.screenshotPath.empty()) return true;
    namespace fs = std::filesystem;
    const fs::path path(options.screenshotPath);
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = "option --screenshot: folder '" + folder.string() + "' does not exist";
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = "option --screenshot: '" + options.screenshotPath + "' is a folder";
        return false;
    }
    if (options.frames && *options.frames == 0) {
        error = "option --screenshot needs at least one frame, not --frames 0";
        return false;
    }
    return true;
}

int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "dustwain: %s\n", message.c_str());
    return code;
}

/// Ends the run: quitting notice, the world and its tasks, saved preferences, the device.
void ShutDown() {
    try {
        Engine::Application::NotifyQuitting();
    } catch (...) {
        // A quit handler failed: what was stored is still saved before the error ends the program.
        Engine::PreferenceStore::Main().Save();
        throw;
    }
    Engine::World::Instance().Shutdown();
    Engine::TaskScheduler::Main().Reset();
    Engine::PreferenceStore::Main().Save();
    Engine::Font::CloseAll();
    Engine::Graphics::Close();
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
    if (!CheckScreenshot(options, error)) return Fail(error);

    if (!options.logLevel.empty()) {
        Engine::LogLevel level;
        Engine::Log::TryParseLevel(options.logLevel, level);
        Engine::Log::SetLevel(level);
    }
    Engine::Application::SetProductInfo("Dustwain", DUSTWAIN_VERSION);
    Engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());

    std::filesystem::path contentRoot;
    if (!FindContentRoot(options, contentRoot, error)) return Fail(error);
    Engine::Resources::SetContentRoot(contentRoot);

    if (!OpenDataFolder(options.dataDir, error)) return Fail(error);

    try {
        Orbelle::Dustwain::RegisterGameContent();
        Orbelle::Dustwain::Samples::RegisterPolygonGallery();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    RegisterDemoScene();

    const std::string sceneName = options.level.empty() ? DemoSceneName : options.level;
    if (!Engine::SceneLoader::Has(sceneName)) return Fail("option --level: no scene named '" + sceneName + "'");

    // The analytics module's settings are shipped content too: checked like the rest, once every tracker
    // type they may name is registered, before a window opens and before the module starts (which would
    // only log the fault).
    try {
        Kitwork::Analytics::AnalyticsModuleSettings::Load();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    // The device comes first: the screen's size, dpi and refresh rate are known before anything starts.
    const bool opened = options.headless ? Engine::Graphics::OpenHeadless(options.width, options.height, error)
                                         : Engine::Graphics::OpenWindow("Dustwain", options.width, options.height, error);
    if (!opened) return Fail(error, 1);
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        Engine::Screen::SetSafeAreaInsets(a[0], a[1], a[2], a[3]);
    }

    // The game's analytics service starts the studio's analytics module; the program joins the two.
    Orbelle::Dustwain::Services::Analytics::AnalyticsService::SetModuleInitializer(
        [](const std::optional<std::string>& customUserId) { Kitwork::Analytics::AnalyticsModule::Initialize(customUserId); });
    Orbelle::Common::Init::Bootstrapper::Initialize();
    Engine::SceneLoader::LoadSceneNow(sceneName);

    RunLimits limits;
    limits.frames = options.frames;
    limits.seconds = options.seconds;
    limits.captureLastFrame = !options.screenshotPath.empty();
    const std::int64_t frames = options.headless ? RunHeadless(limits) : RunWindowLoop(limits);
    Engine::Log::Info("ran " + std::to_string(frames) + " frames of scene '" + sceneName + "'");

    int code = 0;
    if (limits.captureLastFrame) {
        Engine::FramePixels pixels;
        if (!Engine::Graphics::TakeCapture(pixels))
            code = Fail("the last frame could not be read for --screenshot", 1);
        else if (!Engine::Graphics::WritePng(options.screenshotPath, pixels, error))
            code = Fail(error, 1);
    }
    ShutDown();
    return code;
}

}  // namespace Dustwain::App
