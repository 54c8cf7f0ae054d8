// Twenty runs in one process, from Level1, started as the program starts (game/Run/GameStart.h), played
// headless by the built-in player and restarted as a player restarts them: a click on the end popup's
// button once it has shown for a moment (a loss resets the run and plays its level again; a win goes on
// to the campaign's next level, carrying stats, level, coins and the wagons its perks added). After each
// restart the world must hold what it held after the first restart into the same level with the same
// column, and the memory live after run 20 must not have grown beyond a small slack over what was live
// after the earliest restart (from run 2 on) into that same level and column. LeakSanitizer
// (the sanitizer build, detect_leaks=1) looks at the whole process when it ends.
//
// Time: a whole run takes about 0.5 s in Release but about 23 s in the Debug build with AddressSanitizer,
// so there only the first two runs (a loss first with this seed) play to their end popups; the other
// eighteen stop after a fixed number of frames (20 game seconds: the convoy rolling, riders fighting,
// pickups and level-ups) and restart from the pause panel's RESTART, which resets the run as a loss
// does. The test then takes about a minute there instead of 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/Run/Autoplay.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "game/Run/EndOfRun.h"
#include "game/Run/GameScope.h"
#include "game/Run/GameStart.h"
#include "engine/platform/desktop/RunLoops.h"
#include "engine/core/Frame.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scope/EngineScope.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioSettings.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "engine/core/EnumNames.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "game/Gameplay/Popups/LevelUp/LevelUpPopup.h"
#include "game/Gameplay/Popups/LosePopup.h"
#include "game/Gameplay/Popups/PausePopup.h"
#include "game/Gameplay/Popups/WinPopup.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TempFolder.h"

#if defined(__SANITIZE_ADDRESS__)
#define DUSTWAIN_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUSTWAIN_SOAK_SANITIZED 1
#endif
#endif

namespace {

namespace Level = Orbelle::Dustwain::Gameplay::Level;
using Kitwork::ObjectManager::ObjectPool;

constexpr int kRuns = 20;
// A seed whose twenty runs hold both a loss and wins, so restarts after both take part (which seed
// does moves whenever the game's random sequence does).
constexpr std::uint64_t kSeed = 3;
#ifdef DUSTWAIN_SOAK_SANITIZED
constexpr int kWholeRuns = 2;
#else
constexpr int kWholeRuns = kRuns;
#endif
/// Frames of a run cut short (20 game seconds).
constexpr std::int64_t kShortRunFrames = 60 * 20;
/// A whole run that has not ended after 15 game minutes never will.
constexpr std::int64_t kRunFrameCap = 60 * 60 * 15;
/// Frames a restart may take from the click to the new level (the load happens at the end of a frame).
constexpr int kRestartFrames = 10;
/// Unscaled seconds the pause panel is given to show before its button is clicked.
constexpr float kPanelShowSeconds = 0.8f;
/// How far the live blocks and bytes after run 20 may lie above those after run 2. What moves them
/// without a leak (the pool's idle effects are purged before each measure): caches that fill as new texts and shapes appear (damage numbers, coin counts,
/// perk cards), the stat modifiers a win carries over, and the handles the pool keeps of effects that
/// died with their level (16 bytes each). Over 80 restarts in Release they stayed within 2.3 % and
/// 4 %; a leak of 15 blocks or 10 KB per restart goes beyond these.
constexpr double kBlockSlack = 0.035;
constexpr double kByteSlack = 0.06;

/// How a run ended.
enum class RunEnd { Win, Lose, CutShort };

const char* Describe(RunEnd end) { return end == RunEnd::Win ? "win" : end == RunEnd::Lose ? "lose" : "cut short"; }

/// What the world and the heap hold right after a restart.
struct Snapshot {
    int levelObjects = 0;            ///< scene objects of the active scene (the fresh level)
    int keptObjects = 0;             ///< scene objects kept across loads, outside the pool
    std::size_t engineObjects = 0;   ///< engine objects (objects, components, templates) outside the pool
    int pooledEffects = 0;           ///< idle instances waiting in the object pool
    long liveBlocks = 0;             ///< blocks made by operator new and not yet deleted
    long liveBytes = 0;              ///< their bytes
    std::string start;               ///< the level and its column: restarts into the same start compare
};

int CountSceneObjects(const Engine::SceneObject& object) {
    int count = 1;
    const Engine::Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) count += CountSceneObjects(transform.GetChild(i).GetSceneObject());
    return count;
}

int CountSceneObjects(const Engine::Scene& scene) {
    int count = 0;
    for (int i = 0; i < scene.RootCount(); ++i) count += CountSceneObjects(scene.GetRoot(i));
    return count;
}

/// The object table counts each scene object and each of its components (the transform among them).
std::size_t CountEngineObjects(const Engine::SceneObject& object) {
    std::size_t count = 1 + object.Components().size();
    const Engine::Transform& transform = object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) count += CountEngineObjects(transform.GetChild(i).GetSceneObject());
    return count;
}

void RunFrame();

Snapshot TakeSnapshot() {
    Engine::World& world = Engine::World::Instance();
    const Engine::SceneObject& pool = ObjectPool::PoolObject();
    Snapshot s;
    s.levelObjects = CountSceneObjects(world.ActiveScene());
    s.pooledEffects = pool.GetTransform().ChildCount();
    s.keptObjects = CountSceneObjects(world.PersistentScene()) - CountSceneObjects(pool);
    s.engineObjects = Engine::ObjectTable::LiveCount() - CountEngineObjects(pool);
    // The memory without the pool's idle effects: their number follows the fights (Level2's riders
    // leave 15 to 30 of them, some 40 KB each) and would hide what a restart keeps or leaks. They are
    // destroyed here (a frame runs for it) and made again when the fights ask for them.
    ObjectPool::PurgeComponents();
    RunFrame();
    s.liveBlocks = TestSupport::LiveBlocks();
    s.liveBytes = TestSupport::LiveBytes();
    const auto* level = Orbelle::Common::ServiceLocator::Get<Level::LevelController>();
    const auto* convoy = level ? level->ConvoyEntity() : nullptr;
    s.start = world.ActiveScene().Name() + " with";
    if (convoy)
        for (const auto& wagon : convoy->wagons)
            if (wagon) s.start += std::string(" ") + std::string(Engine::ToString(wagon->WagonType()));
    return s;
}

Level::LevelRunRecord* Record() { return Orbelle::Common::ServiceLocator::Get<Level::LevelRunRecord>(); }

void RunFrame() { Engine::Frame::Run(Engine::Desktop::HeadlessFrameSeconds); }

bool Shown(const Engine::Behaviour* popup) { return popup && popup->GetSceneObject().ActiveInHierarchy(); }

/// The button named `name` in the popup's hierarchy, or null.
Engine::Button* ButtonIn(const Engine::Behaviour& popup, const std::string& name) {
    std::vector<Engine::Button*> buttons;
    popup.GetSceneObject().GetComponentsInChildren(buttons);
    for (Engine::Button* button : buttons)
        if (button->GetSceneObject().Name() == name) return button;
    return nullptr;
}

/// Clicks the button as the mouse would: move onto its centre and press, one frame, release. An overlay
/// canvas's world space is screen pixels from the bottom left, as mouse positions are.
void Click(Engine::Button& button) {
    glm::vec3 corners[4];
    button.GetComponent<Engine::InterfaceRect>()->GetWorldCorners(corners);
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseMove, centre));
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonDown, centre));
    RunFrame();
    Engine::Input::Enqueue(Engine::InputEvent::Mouse(Engine::InputEventType::MouseButtonUp, centre));
}

/// Plays the level until its end popup has shown for as long as a headless autoplay shows it, or, with
/// `frameLimit`, until that many frames have run and no popup is open (a level-up choice is finished
/// first). Returns how the run ended, or nullopt when a whole run did not end.
std::optional<RunEnd> Play(std::optional<std::int64_t> frameLimit) {
    Engine::RunLimits limits;
    limits.frames = kRunFrameCap;
    std::int64_t frames = 0;
    limits.stopWhen = [&, shownFor = 0.0f]() mutable {
        ++frames;
        if (Orbelle::Dustwain::Run::EndPopupShown()) shownFor += Engine::Time::UnscaledDeltaTime();
        if (shownFor >= Orbelle::Dustwain::Run::EndPopupSeconds) return true;
        const Level::LevelRunRecord* record = Record();
        return frameLimit && frames >= *frameLimit && record && record->Outcome() == Level::RunOutcome::Running &&
               !Shown(record->gameInterface.levelUpPopup);
    };
    Engine::Desktop::RunHeadless(limits);
    const Level::LevelRunRecord* record = Record();
    if (!record) return std::nullopt;
    switch (record->Outcome()) {
        case Level::RunOutcome::Win: return Shown(record->gameInterface.winPopup) ? std::optional(RunEnd::Win) : std::nullopt;
        case Level::RunOutcome::Lose: return Shown(record->gameInterface.losePopup) ? std::optional(RunEnd::Lose) : std::nullopt;
        case Level::RunOutcome::Running: break;
    }
    return frameLimit ? std::optional(RunEnd::CutShort) : std::nullopt;
}

/// Presses the restart button of the popup that ended the run (for a run cut short: Escape, then the
/// pause panel's); true once the level has been built afresh.
bool Restart(RunEnd end) {
    Level::LevelRunRecord* record = Record();
    if (!record) return false;
    const auto& ui = record->gameInterface;
    const Engine::Behaviour* popup = end == RunEnd::Win ? static_cast<const Engine::Behaviour*>(ui.winPopup)
                                     : end == RunEnd::Lose ? static_cast<const Engine::Behaviour*>(ui.losePopup)
                                                           : static_cast<const Engine::Behaviour*>(ui.pausePopup);
    if (!popup) return false;
    if (end == RunEnd::CutShort) {
        Engine::Input::Enqueue(Engine::InputEvent::KeyPressed(Engine::Key::Escape));
        Engine::Input::Enqueue(Engine::InputEvent::KeyReleased(Engine::Key::Escape));
        for (float waited = 0.0f; waited < kPanelShowSeconds; waited += Engine::Time::UnscaledDeltaTime()) RunFrame();
        if (!ui.pausePopup->IsShown()) return false;
    }
    Engine::Button* button = ButtonIn(*popup, "Restart Button");
    if (!button) return false;
    const Engine::Ref<Level::LevelRunRecord> ended(record);
    Click(*button);
    for (int i = 0; i < kRestartFrames && ended; ++i) RunFrame();
    if (ended || !Record() || Record()->Outcome() != Level::RunOutcome::Running) return false;
    RunFrame();  // the new level's first frame: Start has run for all it made
    return true;
}

TEST(Soak, TwentyRestartedRunsKeepTheWorldTheSameAndMemoryBounded) {
    // Started as `dustwain --headless --autoplay --seed 16 --data-dir <temp>` starts (a loss first, then wins and losses).
    TestSupport::TempFolder data;
    Engine::EngineScope scope({}, Orbelle::Dustwain::Run::GameScopeParts());
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    std::string error;
    ASSERT_TRUE(Dustwain::App::OpenDataFolder((data.Path() / "data").string(), error)) << error;
    Engine::Random::InitState(kSeed);
    Orbelle::Dustwain::Run::GameStart::RegisterContent();
    Orbelle::Dustwain::Run::GameStart::ConnectModules();
    ASSERT_TRUE(Engine::Graphics::OpenHeadless(540, 960, error)) << error;
    Orbelle::Dustwain::Audio::AudioSettings::Load();
    Orbelle::Dustwain::Run::GameStart::StartServices(Orbelle::Dustwain::Run::DebugMenuMode::On);
    ASSERT_TRUE(Engine::SceneLoader::LoadSceneNow(Orbelle::Dustwain::Level1Name));
    Orbelle::Dustwain::Run::StartAutoplay(kSeed);

    std::vector<RunEnd> ends;
    std::vector<Snapshot> after;  // after[i]: once run i + 1 has ended and the level is built afresh
    for (int run = 1; run <= kRuns; ++run) {
        const std::optional<RunEnd> end = Play(run <= kWholeRuns ? std::nullopt : std::optional(kShortRunFrames));
        ASSERT_TRUE(end) << "run " << run << " did not end with its popup";
        ASSERT_TRUE(Restart(*end)) << "run " << run << " (" << Describe(*end) << ") did not restart";
        ends.push_back(*end);
        after.push_back(TakeSnapshot());
    }
    Orbelle::Dustwain::Run::StopAutoplay();

    std::string outcomes;
    for (std::size_t i = 0; i < ends.size(); ++i) outcomes += std::to_string(i + 1) + ": " + Describe(ends[i]) + "  ";
    SCOPED_TRACE(outcomes);
    if (kWholeRuns == kRuns) {
        EXPECT_TRUE(std::count(ends.begin(), ends.end(), RunEnd::Win) > 0 && std::count(ends.begin(), ends.end(), RunEnd::Lose) > 0)
            << "both restarts, after a win and after a loss, take part";
    }

    // The same world after every restart: nothing of an earlier run is left, in the level, among the
    // kept objects or anywhere the object table can see. The pool's idle effects are counted apart: it
    // keeps what the fiercest fight so far needed, no more.
    int mostPooled = 0;
    for (int i = 0; i < kRuns; ++i) {
        const Snapshot& s = after[i];
        const Snapshot& first = *std::find_if(after.begin(), after.end(), [&](const Snapshot& o) { return o.start == s.start; });
        EXPECT_EQ(s.levelObjects, first.levelObjects) << "objects of the level after restart " << i + 1 << " into " << s.start;
        EXPECT_EQ(s.keptObjects, first.keptObjects) << "objects kept across loads after restart " << i + 1;
        EXPECT_EQ(s.engineObjects, first.engineObjects) << "engine objects after restart " << i + 1 << " into " << s.start;
        if (i < 2) mostPooled = std::max(mostPooled, s.pooledEffects);
    }
    EXPECT_LE(after.back().pooledEffects, 2 * mostPooled) << "the pool keeps effects it never hands out again";

    // Memory: the start restarted into most often from run 2 on, its earliest restart against its latest.
    std::string common;
    long commonCount = 0;
    for (auto it = after.begin() + 1; it != after.end(); ++it) {
        const long count = std::count_if(after.begin() + 1, after.end(), [&](const Snapshot& o) { return o.start == it->start; });
        if (count > commonCount) common = it->start, commonCount = count;
    }
    ASSERT_GE(commonCount, 2) << "no start was restarted into twice from run 2 on";
    const Snapshot& second = *std::find_if(after.begin() + 1, after.end(), [&](const Snapshot& o) { return o.start == common; });
    const Snapshot& last = *std::find_if(after.rbegin(), after.rend(), [&](const Snapshot& o) { return o.start == common; });
    std::printf("memory compared between restarts into %s (%ld of them)\n", common.c_str(), commonCount);
    std::printf("live after run 2: %ld blocks, %ld bytes; after run %d: %ld blocks, %ld bytes (%+.2f %%, %+.2f %%); "
                "pooled effects %d and %d; %zu engine objects\n",
                second.liveBlocks, second.liveBytes, kRuns, last.liveBlocks, last.liveBytes,
                100.0 * static_cast<double>(last.liveBlocks - second.liveBlocks) / static_cast<double>(second.liveBlocks),
                100.0 * static_cast<double>(last.liveBytes - second.liveBytes) / static_cast<double>(second.liveBytes),
                second.pooledEffects, last.pooledEffects, last.engineObjects);
    EXPECT_LE(static_cast<double>(last.liveBlocks), static_cast<double>(second.liveBlocks) * (1.0 + kBlockSlack))
        << "live blocks grew by more than " << 100.0 * kBlockSlack << " % from run 2 to run " << kRuns;
    EXPECT_LE(static_cast<double>(last.liveBytes), static_cast<double>(second.liveBytes) * (1.0 + kByteSlack))
        << "live bytes grew by more than " << 100.0 * kByteSlack << " % from run 2 to run " << kRuns;

    scope.End();
}

}  // namespace
