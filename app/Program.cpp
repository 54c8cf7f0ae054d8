#include "app/Program.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/GameContent.h"

namespace Dustwain::App {
namespace {

constexpr std::int64_t DefaultHeadlessFrames = 600;
constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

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
    for (const fs::path candidate : {fs::path("content"), fs::path(DUSTWAIN_SOURCE_DIR) / "content"}) {
        if (fs::is_directory(candidate, ec)) {
            out = candidate;
            return true;
        }
    }
    out = "content";  // nothing found: resources simply report missing files
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "dustwain: %s\n", message.c_str());
    return 2;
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

    if (!options.logLevel.empty()) {
        Engine::LogLevel level;
        Engine::Log::TryParseLevel(options.logLevel, level);
        Engine::Log::SetLevel(level);
    }
    Engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());

    std::filesystem::path contentRoot;
    if (!FindContentRoot(options, contentRoot, error)) return Fail(error);
    Engine::Resources::SetContentRoot(contentRoot);

    const std::filesystem::path dataDir = options.dataDir.empty() ? Engine::DefaultDataDir() : std::filesystem::path(options.dataDir);
    Engine::PreferenceStore::OpenMain(dataDir);

    try {
        Orbelle::Dustwain::RegisterGameContent();
    } catch (const Engine::JsonError& broken) {
        return Fail(std::string("broken content: ") + broken.what());
    }
    RegisterDemoScene();

    const std::string sceneName = options.level.empty() ? DemoSceneName : options.level;
    if (!Engine::SceneLoader::Has(sceneName)) return Fail("option --level: no scene named '" + sceneName + "'");

    Orbelle::Common::Init::Bootstrapper::Initialize();
    Engine::SceneLoader::LoadSceneNow(sceneName);

    // Until the window exists every run is headless: fixed frame time, so a seeded run repeats.
    std::int64_t frames = DefaultHeadlessFrames;
    if (options.frames) frames = *options.frames;
    if (options.seconds) frames = static_cast<std::int64_t>(std::ceil(*options.seconds / HeadlessFrameSeconds - 1e-9));
    for (std::int64_t i = 0; i < frames; ++i) Engine::Frame::Run(HeadlessFrameSeconds);

    Engine::Log::Info("ran " + std::to_string(Engine::Time::FrameCount()) + " frames of scene '" + sceneName + "'");
    Engine::World::Instance().Shutdown();
    Engine::TaskScheduler::Main().Reset();
    Engine::PreferenceStore::Main().Save();
    return 0;
}

}  // namespace Dustwain::App
