// The engine scope owns the process-wide state: two scopes in a row in one process, the second finds
// nothing of what the first left behind; the parts go down in the reverse of the order they came up,
// and a part that fails going down does not keep the rest up. Also the checked preconditions of the
// engine's entry points that would otherwise corrupt its state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PauseRequest.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/scope/EngineScope.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace ScopeTests {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Waits 1000 seconds, while the three frames run in UseEverything cover only 0.05 s, so the
// coroutine is still suspended when its scope ends.
Engine::Task<void> WaitLong() { co_await Engine::WaitForSeconds(1000.0f); }

/// Leaves a mark of the scope in every part it can reach.
void UseEverything() {
    // The values set below have to differ from the ones ExpectFresh looks for, such as 300 x 200
    // against 540 x 960, or a leftover would pass for a fresh start. A failed ASSERT leaves only
    // this function: the calling test goes on and still ends its scope.
    std::string error;
    ASSERT_TRUE(Engine::Graphics::OpenHeadless(64, 64, error)) << error;
    Engine::DataDirectory::Set(std::filesystem::temp_directory_path());
    Engine::PreferenceStore::Main().SetInt("ScopeTest_Mark", 7);
    Engine::Resources::SetContentRoot("/somewhere/else");
    Engine::Screen::SetSize(300, 200);
    Engine::Screen::SetSafeAreaInsets(1, 2, 3, 4);
    Engine::Random::InitState(42);
    Engine::Physics2D::SetLayerCollision(3, 4, false);
    Engine::ObjectTemplates::Register("ScopeTestTemplate", [](Engine::SceneObject&) {});
    Engine::SceneLoader::Register("ScopeTestScene", [](Engine::Scene&) { Engine::SceneObject::Create("In the scene"); });
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow("ScopeTestScene"));
    Engine::SceneObject* kept = Engine::SceneObject::Create("Kept");
    Engine::World::Instance().KeepAlive(*kept);
    // The tween lasts 100 seconds, so after three frames it is still active and moving the kept
    // object.
    Engine::Tween::Custom(kept, 0.0f, 1.0f, 100.0f, [kept](float v) { kept->GetTransform().SetLocalPosition({v, 0.0f, 0.0f}); });
    // Static, so the task handle is not destroyed when this function returns and the wait is still
    // held when the caller ends the scope.
    static Engine::Task<void> waiting;
    waiting = WaitLong();
    // No release is ever queued, so the key still reads as held after the frames, which is the
    // state the next scope must not inherit.
    Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::W));
    Engine::Application::Quitting().Add(Engine::Delegate<void()>([] {}));
    Engine::SetPauseRequestHandler([] { return true; });
    for (int i = 0; i < 3; ++i) Engine::Frame::Run(kFrame);
    // Asked for after the last frame, so the request is still standing when the scope ends.
    Engine::Application::Quit();
    // These confirm that the marks really took hold. Without them, ExpectFresh could pass merely
    // because nothing had been left to clear.
    ASSERT_TRUE(Engine::Input::GetKey(Engine::Key::W));
    ASSERT_TRUE(Engine::TaskScheduler::Main().HasPendingWork());
    ASSERT_GT(Engine::TweenRunner::ActiveCount(), 0u);
}

/// Fails the test for every mark of an earlier scope still found.
void ExpectFresh() {
    EXPECT_FALSE(Engine::Graphics::IsOpen());
    EXPECT_TRUE(Engine::DataDirectory::Get().empty());
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey("ScopeTest_Mark"));
    EXPECT_EQ(Engine::Resources::ContentRoot(), std::filesystem::path("content"));
    EXPECT_EQ(Engine::Screen::Width(), 540);
    EXPECT_EQ(Engine::Screen::Height(), 960);
    // The full screen width: insets left from the first scope would make the safe area narrower.
    EXPECT_EQ(Engine::Screen::SafeArea().width, 540);
    // A default-constructed generator serves as the reference for an untouched source. The first
    // scope seeded with 42, so a surviving state would give another number here.
    Engine::RandomGenerator fresh;
    EXPECT_EQ(Engine::Random::NextSeed(), fresh.NextU64()) << "the random source starts as in a fresh process";
    EXPECT_TRUE(Engine::Physics2D::GetLayerCollision(3, 4));
    EXPECT_EQ(Engine::ObjectTemplates::Find("ScopeTestTemplate"), nullptr);
    EXPECT_FALSE(Engine::SceneLoader::Has("ScopeTestScene"));
    // The first scope left two roots to clear: the loaded scene's object and the one marked to be
    // kept alive.
    EXPECT_EQ(Engine::World::Instance().ActiveScene().RootCount(), 0);
    EXPECT_EQ(Engine::Time::FrameCount(), 0);
    EXPECT_EQ(Engine::Time::TimeSinceStart(), 0.0f);
    EXPECT_FALSE(Engine::TaskScheduler::Main().HasPendingWork());
    EXPECT_EQ(Engine::TweenRunner::ActiveCount(), 0u);
    EXPECT_FALSE(Engine::Input::GetKey(Engine::Key::W));
    EXPECT_FALSE(Engine::Application::IsQuitRequested());
    EXPECT_FALSE(Engine::Application::Quitting().HasListeners());
}

TEST(EngineScope, ASecondScopeFindsNothingOfTheFirst) {
    {
        // End is called by hand so that IsOpen can be checked while the scope object itself still
        // exists.
        Engine::EngineScope first;
        EXPECT_TRUE(Engine::EngineScope::IsOpen());
        UseEverything();
        first.End();
        EXPECT_FALSE(Engine::EngineScope::IsOpen());
    }
    Engine::EngineScope second;
    ExpectFresh();
    // The second scope's own run works as the first one's did.
    Engine::SceneObject::Create("Second");
    Engine::Frame::Run(kFrame);
    // Only "Second" is counted, so running a frame brought back no object of the first scope.
    EXPECT_EQ(Engine::World::Instance().ActiveScene().RootCount(), 1);
    Engine::RequestPause();
    EXPECT_TRUE(Engine::Application::IsQuitRequested()) << "the first scope's pause handler is gone";
}

// The journal of a scope's parts, in the order they ran.
std::vector<std::string>& Journal() {
    // One journal for the whole process, reached by part functions that capture nothing. The test
    // below expects it empty at the start and leaves it empty at the end.
    static std::vector<std::string> journal;
    return journal;
}

TEST(EngineScope, PartsComeUpInOrderAndGoDownInReverseEvenPastAFailure) {
    const Engine::ScopePart platform[] = {
        {"platform", [] { Journal().push_back("platform up"); }, [] { Journal().push_back("platform down"); }},
    };
    const Engine::ScopePart layers[] = {
        {"modules", [] { Journal().push_back("modules up"); }, [] { Journal().push_back("modules down"); }},
        {"game", [] { Journal().push_back("game up"); }, [] {
             Journal().push_back("game down");
             // Thrown after the journal entry, and from the last of these parts to come up, hence
             // the first of them to go down: "modules" and "platform" still have to follow the
             // failure.
             throw std::runtime_error("the game would not go down");
         }},
    };
    Engine::EngineScope scope(platform, layers);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"platform up", "modules up", "game up"}));
    const std::vector<std::string>& names = scope.PartNames();
    // A part's place in the order of coming up; a larger index therefore means going down earlier.
    // A name that is absent gives names.size().
    const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_EQ(at("platform"), 0) << "the platform's parts are the bottom";
    EXPECT_LT(at("preferences"), at("modules")) << "the engine's foundations come before the layers above";
    EXPECT_LT(at("game"), at("world")) << "the world comes after every layer, so its objects go first";
    EXPECT_LT(at("world"), at("application")) << "the quitting notice goes out before the world goes";
    EXPECT_EQ(at("audio device"), static_cast<std::ptrdiff_t>(names.size()) - 1);

    // Emptied so that the comparison after End sees only the entries made on the way down.
    Journal().clear();
    EXPECT_THROW(scope.End(), std::runtime_error) << "the failure is reported once every part went down";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"game down", "modules down", "platform down"}));
    EXPECT_FALSE(Engine::EngineScope::IsOpen());
    Journal().clear();
    scope.End();
    EXPECT_TRUE(Journal().empty()) << "a scope goes down once";
}

TEST(EngineScope, TheProgramsQuitHandlersHearTheQuittingNoticeWhileTheWorldStillStands) {
    // Starts at -1 so that a handler that did not run can be told from one that ran and found 0
    // roots. It is static so that the captureless handler can write to it.
    static int rootsWhenQuitting = -1;
    Engine::EngineScope scope;
    Engine::SceneObject::Create("Still here");
    Engine::Application::Quitting().Add(Engine::Delegate<void()>([] {
        rootsWhenQuitting = Engine::World::Instance().ActiveScene().RootCount();
    }));
    scope.End();
    EXPECT_EQ(rootsWhenQuitting, 1);
}

// --- Checked preconditions -------------------------------------------------------------------------

#ifdef NDEBUG
constexpr bool kStops = false;  // Release: refused, reported, the program goes on
#else
constexpr bool kStops = true;   // Debug and the sanitizer build: the program stops there
#endif

/// `text` as a regular expression that matches it literally.
std::string Literally(const std::string& text) {
    // Puts a backslash before each character special to regular expressions: "!State().running"
    // becomes "!State\(\)\.running". Unescaped, "()" would be an empty group and the pattern would
    // not match the printed condition.
    std::string out;
    for (char c : text) {
        if (std::string("()[]{}.*+?^$|\\").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

/// Runs `wrongCall` in a child: in Release it must come back (exit 0) with the call refused as
/// `refused` tells, having logged the precondition; in Debug it must stop with the message.
template <typename WrongCall, typename Refused>
void ExpectRefused(const char* condition, WrongCall wrongCall, Refused refused) {
    // An ordinary if, so both branches are compiled in either build. Here the child dies inside
    // wrongCall, so `refused` is not consulted.
    if (kStops) {
        EXPECT_DEATH(wrongCall(), "precondition failed in .*" + Literally(condition));
        return;
    }
    // The child's changes to engine state do not reach this process, so the exit code carries the
    // verdict. std::exit ends the child without destroying locals, so `logged`, which the sink
    // holds by reference, stays valid for messages logged during exit. The empty pattern accepts
    // whatever the child prints.
    EXPECT_EXIT(
        {
            std::string logged;
            Engine::Log::SetSink([&logged](Engine::LogLevel, std::string_view message) { logged += std::string(message) + "\n"; });
            wrongCall();
            std::exit(refused() && logged.find(condition) != std::string::npos && logged.find("precondition failed") != std::string::npos
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Precondition, AFrameInsideAFrameIsRefused) {
    // The system asks for a second frame from within the first. A count of exactly 1 means the
    // outer frame was counted and the inner one was not, which relies on the child starting with
    // no frames counted.
    ExpectRefused(
        "!State().running",
        [] {
            const int id = Engine::Frame::AddSystem(Engine::FramePhase::Update, [] { Engine::Frame::Run(kFrame); });
            Engine::Frame::Run(kFrame);
            Engine::Frame::RemoveSystem(id);
        },
        [] { return Engine::Time::FrameCount() == 1; });
}

TEST(Precondition, TheWorldIsNotShutDownUnderARunningFrame) {
    ExpectRefused(
        "!Frame::IsRunning()",
        [] {
            // Gives `refused` something to find: the root is still there only if the shutdown
            // asked for in mid-frame did not clear the world.
            Engine::SceneObject::Create("Walked by the frame");
            const int id = Engine::Frame::AddSystem(Engine::FramePhase::Update, [] { Engine::World::Instance().Shutdown(); });
            Engine::Frame::Run(kFrame);
            Engine::Frame::RemoveSystem(id);
        },
        [] { return Engine::World::Instance().ActiveScene().RootCount() == 1; });
}

TEST(Precondition, ASystemNeedsARealPhase) {
    // Count is the bound of the phases rather than one of them, and a refused registration returns
    // 0 instead of a usable id. There is no engine state to inspect afterwards, so `refused`
    // simply returns true and the logged precondition decides.
    ExpectRefused(
        "phase < FramePhase::Count",
        [] { EXPECT_EQ(Engine::Frame::AddSystem(Engine::FramePhase::Count, [] {}), 0); },
        [] { return true; });
}

TEST(Precondition, ScopesDoNotNest) {
    ExpectRefused(
        "!s_open",
        [] {
            // Static, so the outer scope is still open when `refused` runs after this lambda has
            // returned. The inner scope's End, called on a scope that was refused, must leave the
            // outer one open with its single root.
            static Engine::EngineScope outer;
            Engine::SceneObject::Create("Outer's");
            Engine::EngineScope inner;
            inner.End();
        },
        [] { return Engine::EngineScope::IsOpen() && Engine::World::Instance().ActiveScene().RootCount() == 1; });
}

}  // namespace
}  // namespace ScopeTests
