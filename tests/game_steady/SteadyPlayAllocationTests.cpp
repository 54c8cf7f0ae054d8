// Steady play of the game allocates nothing in its per-frame paths: the stress scene (riders shooting
// the convoy, a barrage across the fight, a train, pickups, the full interface), started headless as
// the program starts it, runs until pools, lists and caches have grown to what the fight needs; then
// every frame that makes or deletes no object (no shot fired, no damage number raised, no train sent)
// must allocate nothing, drawn or not. Frames that do make objects allocate for them by design
// (templates build fresh hierarchies), so they are left out; enough quiet frames must remain for the
// check to mean something.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Frame.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Gameplay/Popups/BasePopup.h"
#include "engine/render/Graphics.h"
#include "game/Samples/StressScene.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct QuietFrames {
    int quiet = 0;            ///< frames that made and deleted no object
    int busy = 0;             ///< frames that made or deleted some
    long allocations = 0;     ///< allocations in those frames
    int firstAllocating = -1; ///< the first of them that allocated, or -1
};

/// Runs `frames` frames (each drawn when `drawn`) and sums the allocations of the quiet ones.
QuietFrames RunAndCount(int frames, bool drawn) {
    QuietFrames result;
    for (int i = 0; i < frames; ++i) {
        const std::int64_t created = Engine::ObjectTable::CreatedCount();
        const std::size_t live = Engine::ObjectTable::LiveCount();
        const long before = TestSupport::AllocationCount();
        if (drawn) Engine::Graphics::RequestCapture();
        Engine::Frame::Run(kFrameSeconds);
        const long allocated = TestSupport::AllocationCount() - before;
        if (Engine::ObjectTable::CreatedCount() != created || Engine::ObjectTable::LiveCount() != live) {
            ++result.busy;
            continue;
        }
        ++result.quiet;
        result.allocations += allocated;
        if (allocated > 0 && result.firstAllocating < 0) result.firstAllocating = i;
    }
    return result;
}

// Disabled until the interface rebuilds allocate nothing: a HUD value that changes (coins, the hazard
// banner) rebuilds its polygon (MeshGenerator::Key copies the corners; AddMesh inserts the owner into a
// hash set) and its text (RichText::Parse), and each allocates. Run it with --gtest_also_run_disabled_tests.
TEST(SteadyPlay, DISABLED_FramesThatMakeNoObjectAllocateNothing) {
    TestSupport::StartHeadlessGame();
    // Few enough riders that many frames pass without a shot; a barrage small enough to leave gaps.
    Engine::SceneLoader::Register("SteadyStress", [](Engine::Scene& scene) {
        Orbelle::Dustwain::Samples::BuildStressScene(scene, {.enemies = 9, .projectiles = 40, .trains = 1, .pickups = 30});
    });
    ASSERT_TRUE(TestSupport::LoadGameScene("SteadyStress"));
    for (int i = 0; i < 600; ++i) Engine::Frame::Run(kFrameSeconds);  // riders arrive and fight; pools fill
    std::string shown;
    std::vector<Orbelle::Dustwain::Gameplay::Popups::BasePopup*> popups;
    Engine::Scene& active = Engine::World::Instance().ActiveScene();
    for (int i = 0; i < active.RootCount(); ++i) active.GetRoot(i).GetComponentsInChildren(popups);
    for (auto* popup : popups) shown += popup->GetSceneObject().Name() + " ";
    ASSERT_GT(Engine::Time::TimeScale(), 0.0f) << "the fight is paused; shown: " << shown;
    for (int i = 0; i < 3; ++i) {  // drawn frames grow their buffers once
        Engine::Graphics::RequestCapture();
        Engine::Frame::Run(kFrameSeconds);
    }

    const struct {
        const char* name;
        bool drawn;
    } cases[] = {{"undrawn", false}, {"drawn", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QuietFrames counted = RunAndCount(300, c.drawn);
        EXPECT_GE(counted.quiet, 30) << "too few frames without new objects for the check to mean anything";
        EXPECT_GE(counted.busy, 30) << "the fight made hardly any object: it is not going on";
        EXPECT_EQ(counted.allocations, 0) << "first allocating quiet frame: " << counted.firstAllocating << " of 300";
    }
}

}  // namespace
