// The game's start-up as every program and the whole-game tests run it (game/Run/GameStart.h): the
// services and the first scene, the sound listener on the level's interface, the level taking pause
// requests, the game's mute key, and the end-of-run stop condition of a headless autoplay. Each test
// runs in a process of its own (CTest), so each starts the game afresh.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/core/DiskWriter.h"
#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PauseRequest.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/scope/EngineScope.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "game/Audio/AudioSettings.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/UI/FirstRunHints.h"
#include "game/Run/Autoplay.h"
#include "game/Run/EndOfRun.h"
#include "game/Run/GameAudio.h"
#include "game/Run/GameKeys.h"
#include "game/Run/GameScope.h"
#include "game/Run/GameStart.h"
#include "game/Run/RunSummary.h"
#include "game/Services/Currency/CurrencyService.h"
#include "game/Services/Experience/ExperienceService.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempFolder.h"

namespace RunTests {
namespace {

using Orbelle::Common::ServiceLocator;
using Orbelle::Dustwain::Run::GameStart;
namespace Level = Orbelle::Dustwain::Gameplay::Level;

constexpr float kFrame = 1.0f / 60.0f;

const Level::LevelRunRecord* Record() { return ServiceLocator::Get<Level::LevelRunRecord>(); }

TEST(GameStart, StartsTheServicesAndTheFirstSceneWithItsSoundListener) {
    TestSupport::StartHeadlessGame();
    EXPECT_NE(ServiceLocator::Get<Orbelle::Dustwain::Services::Experience::ExperienceService>(), nullptr);
    EXPECT_NE(ServiceLocator::Get<Orbelle::Dustwain::Services::Currency::CurrencyService>(), nullptr);
    EXPECT_FALSE(GameStart::LoadFirstScene("NoSuchScene"));
    ASSERT_TRUE(GameStart::LoadFirstScene(Orbelle::Dustwain::Level1Name));
    const Level::LevelRunRecord* record = Record();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->gameInterface.popupManager, nullptr);
    EXPECT_NE(record->gameInterface.popupManager->GetSceneObject().GetComponent<Orbelle::Dustwain::Audio::GameAudio>(), nullptr)
        << "the game's sounds play from the popup layer, beside the popup manager";
    Engine::Frame::Run(kFrame);
}

// A pause request quits the process when nobody takes it, so each case runs in a child of its own.
TEST(GameStart, TheLevelTakesPauseRequestsAndOtherScenesLetThemQuit) {
    struct Case {
        const char* scene;
        int exitCode;  // 0: still running after the request, 1: quitting
    };
    const Case cases[] = {{Orbelle::Dustwain::Level1Name, 0}, {"PolygonGallery", 1}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                TestSupport::StartHeadlessGame();
                GameStart::LoadFirstScene(c.scene);
                Engine::Frame::Run(kFrame);
                Engine::RequestPause();
                std::exit(Engine::Application::IsQuitRequested() ? 1 : 0);
            },
            ::testing::ExitedWithCode(c.exitCode), "")
            << c.scene;
    }
}

TEST(GameKeys, MTogglesMuteWhileInstalled) {
    using Orbelle::Dustwain::Audio::AudioSettings;
    AudioSettings::SetMuted(false);
    const int keys = Orbelle::Dustwain::Run::InstallGameKeys();
    auto tapM = [] {
        Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::M));
        Engine::Frame::Run(kFrame);
        Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(Engine::Key::M));
        Engine::Frame::Run(kFrame);
    };
    tapM();
    EXPECT_TRUE(AudioSettings::Values().muted);
    tapM();
    EXPECT_FALSE(AudioSettings::Values().muted);
    Orbelle::Dustwain::Run::RemoveGameKeys(keys);
    tapM();
    EXPECT_FALSE(AudioSettings::Values().muted) << "removed: M does nothing";
}

TEST(EndOfRun, AHeadlessAutoplayStopsOnceTheEndPopupHasShownForAMoment) {
    TestSupport::StartHeadlessGame();
    ASSERT_TRUE(TestSupport::LoadGameScene(Orbelle::Dustwain::Level1Name, 3));
    Orbelle::Dustwain::Run::StartAutoplay(3);
    const auto stop = Orbelle::Dustwain::Run::StopOnceEndPopupShown();
    std::int64_t frames = 0;
    std::int64_t firstShown = -1;
    while (frames < Orbelle::Dustwain::Run::AutoplayFrameCap) {
        Engine::Frame::Run(kFrame);
        ++frames;
        if (firstShown < 0 && Orbelle::Dustwain::Run::EndPopupShown()) firstShown = frames;
        if (stop()) break;
    }
    Orbelle::Dustwain::Run::StopAutoplay();
    ASSERT_GE(firstShown, 0) << "the run ended";
    ASSERT_NE(Record()->Outcome(), Level::RunOutcome::Running);
    // Shown for EndPopupSeconds of unscaled frame time: 90 frames of 1/60 s, give or take one.
    const std::int64_t shown = frames - firstShown + 1;
    EXPECT_GE(shown, 89);
    EXPECT_LE(shown, 91);
}

/// Plays `frames` of Level1 with the built-in player as the program starts it, inside a scope of its
/// own, and returns the run's summary.
std::string PlayInAScope(std::int64_t frames) {
    Engine::EngineScope scope({}, Orbelle::Dustwain::Run::GameScopeParts());
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    GameStart::RegisterContent();
    GameStart::ConnectModules();
    std::string error;
    EXPECT_TRUE(Engine::Graphics::OpenHeadless(540, 960, error)) << error;
    GameStart::StartServices(Orbelle::Dustwain::Run::DebugMenuMode::On);
    Engine::Random::InitState(3);
    EXPECT_TRUE(GameStart::LoadFirstScene(Orbelle::Dustwain::Level1Name));
    Orbelle::Dustwain::Run::StartAutoplay(3);
    for (std::int64_t i = 0; i < frames; ++i) Engine::Frame::Run(kFrame);
    const std::string summary = Orbelle::Dustwain::Run::RunSummaryJson(frames);
    scope.End();
    return summary;
}

TEST(GameScope, ASecondRunInTheSameProcessStartsCleanAndPlaysTheSame) {
    const std::string first = PlayInAScope(1800);
    ASSERT_NE(first.find("\"frames\": 1800,"), std::string::npos) << first;
    ASSERT_EQ(first.find("\"enemies_killed\": 0,"), std::string::npos) << "the player fought: " << first;
    // Nothing of the first run is left for the second to find.
    EXPECT_EQ(ServiceLocator::Get<Orbelle::Dustwain::Services::Experience::ExperienceService>(), nullptr);
    EXPECT_EQ(Record(), nullptr);
    EXPECT_EQ(Relaywork::EventManager::Instance().SubscribedTypeCount(), 0u);
    EXPECT_FALSE(Engine::Graphics::IsOpen());
    const std::string second = PlayInAScope(1800);
    EXPECT_EQ(second, first) << "the same seed in a fresh scope gives the same run";
}

/// Holds the disk writer busy from Post until Release (or, should nobody release it, a long cap).
class WriterHold {
public:
    WriterHold() {
        Engine::DiskWriter::Shared().Post([state = m_state] {
            std::unique_lock lock(state->mutex);
            state->timedOut = !state->changed.wait_for(lock, std::chrono::seconds(30), [&] { return state->released; });
        });
    }
    /// Lets the writer go on and waits for its work; false when the hold ran out first (someone waited for it).
    bool Release() {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->changed.notify_all();
        Engine::DiskWriter::Shared().WaitUntilIdle();
        std::lock_guard lock(m_state->mutex);
        return !m_state->timedOut;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        bool timedOut = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

/// One launch as the headless program makes it, with its data in `folder`: the store and the
/// analytics files on disk, Level1, one frame, the shut-down. The disk writer is held busy from the
/// store's opening to the end of the first frame; false when anything up to then waited for it.
bool LaunchWithTheWriterHeldToTheFirstFrame(const std::filesystem::path& folder) {
    Engine::EngineScope scope({}, Orbelle::Dustwain::Run::GameScopeParts());
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    std::string problem;
    EXPECT_TRUE(Engine::DataDirectory::MakePrivateFolder(folder, problem)) << problem;
    Engine::PreferenceStore::OpenMain(folder);
    EXPECT_TRUE(Engine::PreferenceStore::Main().IsPersistent());
    Engine::DataDirectory::Set(folder);
    WriterHold hold;  // from the store's opening on: it had nothing to hand the writer before
    GameStart::RegisterContent();
    GameStart::ConnectModules();
    EXPECT_TRUE(Engine::Graphics::OpenHeadless(540, 960, problem)) << problem;
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    GameStart::StartServices(Orbelle::Dustwain::Run::DebugMenuMode::Off);
    EXPECT_TRUE(GameStart::LoadFirstScene(Orbelle::Dustwain::Level1Name));
    Engine::Frame::Run(kFrame);
    const bool neverWaited = hold.Release();
    scope.End();
    return neverWaited;
}

// The disk's syncs are the writer's: neither the start-up nor the first frame waits for one, on a
// first launch or on a second one on the same folder. What the first frame stored (the hint it showed)
// is in the file once the launch is over.
TEST(GameStart, ALaunchReachesTheEndOfItsFirstFrameWithoutWaitingForTheDisk) {
    using Orbelle::Dustwain::Gameplay::UI::FirstRunHints;
    using Orbelle::Dustwain::Gameplay::UI::Hint;
    TestSupport::TempFolder data("-launches");
    for (const char* launch : {"first", "second"}) {
        EXPECT_TRUE(LaunchWithTheWriterHeldToTheFirstFrame(data.Path())) << "the " << launch << " launch waited for the disk writer";
        const Engine::PreferenceStore stored = Engine::PreferenceStore::Open(data.Path());
        EXPECT_NE(stored.GetInt(FirstRunHints::PrefsKey, 0) & static_cast<std::int32_t>(Hint::Move), 0) << "after the " << launch << " launch";
    }
}

}  // namespace
}  // namespace RunTests
