// Steady play of the game allocates nothing in its per-frame paths. Frames that make or delete an
// object allocate for it by design (templates build fresh hierarchies), and so may the frame after one
// (a new object's Start and first contacts run then), so both are left out; enough quiet frames must
// remain for a check to mean something.
//  - The stress scene (riders shooting the convoy, a barrage across the fight, a train, pickups, the full
//    interface), started headless as the program starts it, runs until pools, lists and caches have grown
//    to what the fight needs; then every quiet frame must allocate nothing, drawn or not.
//  - Level1 played by the built-in player: after a warm-up, the interface of every quiet frame (layout,
//    rebuilt HUD values, health bars, skill covers, the overlay's drawing) must allocate nothing. A frame
//    in which a graphic is built for the first time (a panel shown for the first time grows its buffers)
//    is left out too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/Run/Autoplay.h"

#include "engine/core/Frame.h"
#include "engine/core/Transform.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Gameplay/Popups/BasePopup.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "game/GameContent.h"
#include "game/Samples/StressScene.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct QuietFrames {
    int quiet = 0;            ///< frames that made, deleted and woke nothing
    int busy = 0;             ///< frames that made or deleted some
    long allocations = 0;     ///< allocations in those frames
    int firstAllocating = -1; ///< the first of them that allocated, or -1
};

/// Runs frames one at a time and tells which are quiet: neither the frame nor the one before it made or
/// deleted an object, woke a component for the first time (a level trigger bringing a train into play
/// is a spawn too) or re-parented one (the object pool handing out a damage number or an effect, or
/// taking it back, is a spawn or a removal without making or deleting anything).
class FrameRunner {
public:
    struct Result {
        bool quiet = false;
        long allocations = 0;  ///< the whole frame's, or what the given counter counted in it
    };
    /// Runs one frame (drawn when `drawn`).
    Result Step(bool drawn, const long* counter = nullptr) {
        const std::int64_t created = Engine::ObjectTable::CreatedCount();
        const std::size_t live = Engine::ObjectTable::LiveCount();
        const std::int64_t awoken = Engine::World::Instance().AwokenCount();
        const std::uint64_t hierarchy = Engine::Transform::HierarchyRevision();
        const long before = counter ? *counter : TestSupport::AllocationCount();
        if (drawn) Engine::Graphics::RequestCapture();
        Engine::Frame::Run(kFrameSeconds);
        const long allocated = (counter ? *counter : TestSupport::AllocationCount()) - before;
        const bool busy = Engine::ObjectTable::CreatedCount() != created || Engine::ObjectTable::LiveCount() != live ||
                          Engine::World::Instance().AwokenCount() != awoken || Engine::Transform::HierarchyRevision() != hierarchy;
        const bool quiet = !busy && !m_previousBusy;
        m_previousBusy = busy;
        return {quiet, allocated};
    }

private:
    bool m_previousBusy = true;
};

/// Runs `frames` frames (each drawn when `drawn`) and sums the allocations of the quiet ones.
QuietFrames RunAndCount(int frames, bool drawn) {
    QuietFrames result;
    FrameRunner runner;
    for (int i = 0; i < frames; ++i) {
        const FrameRunner::Result frame = runner.Step(drawn);
        if (!frame.quiet) {
            ++result.busy;
            continue;
        }
        ++result.quiet;
        result.allocations += frame.allocations;
        if (frame.allocations > 0 && result.firstAllocating < 0) result.firstAllocating = i;
    }
    return result;
}

TEST(SteadyPlay, FramesThatMakeNoObjectAllocateNothing) {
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
    for (int i = 0; i < 600; ++i) {  // drawn frames grow their buffers once (world texts, particles)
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

/// Every graphic of the active scene, shown or not.
std::vector<Engine::Graphic*> SceneGraphics() {
    std::vector<Engine::Graphic*> graphics;
    Engine::Scene& active = Engine::World::Instance().ActiveScene();
    for (int i = 0; i < active.RootCount(); ++i) active.GetRoot(i).GetComponentsInChildren(graphics, true);
    return graphics;
}

/// Counts the allocations made in the interface phase (layout and graphic rebuilds of every canvas) and
/// in the drawing of the overlay canvases, while it lives.
class InterfaceAllocations {
public:
    InterfaceAllocations() {
        using Engine::FramePhase;
        m_systems = {Engine::Frame::AddSystem(FramePhase::Interface, [this] { m_start = TestSupport::AllocationCount(); }, -1000000),
                     Engine::Frame::AddSystem(FramePhase::Interface, [this] { m_count += TestSupport::AllocationCount() - m_start; }, 1000000),
                     // The overlay canvases draw at order 500 of the render phase.
                     Engine::Frame::AddSystem(FramePhase::Render, [this] { m_start = TestSupport::AllocationCount(); }, 499),
                     Engine::Frame::AddSystem(FramePhase::Render, [this] { m_count += TestSupport::AllocationCount() - m_start; }, 501)};
    }
    ~InterfaceAllocations() {
        for (int id : m_systems) Engine::Frame::RemoveSystem(id);
    }
    /// The running count.
    const long* Counter() const { return &m_count; }

private:
    std::vector<int> m_systems;
    long m_start = 0;
    long m_count = 0;
};

TEST(SteadyPlay, Level1UnderAutoplayRebuildsAndDrawsItsInterfaceWithoutAllocating) {
    TestSupport::StartHeadlessGame();
    Orbelle::Dustwain::Run::StartAutoplay(3);
    ASSERT_TRUE(TestSupport::LoadGameScene(Orbelle::Dustwain::Level1Name, 3));
    // Half a minute of play: the HUD has shown coins, levels and skills; the first level-up has passed.
    for (int i = 0; i < 1800; ++i) Engine::Frame::Run(kFrameSeconds);
    for (int i = 0; i < 120; ++i) {
        Engine::Graphics::RequestCapture();
        Engine::Frame::Run(kFrameSeconds);
    }
    const InterfaceAllocations interface;
    const struct {
        const char* name;
        bool drawn;
        int frames;
    } cases[] = {{"undrawn", false, 1800}, {"drawn", true, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuietFrames total;
        int firstBuilds = 0;
        FrameRunner runner;
        std::vector<Engine::Graphic*> graphics = SceneGraphics();
        for (int i = 0; i < c.frames; ++i) {
            int neverBuilt = 0;
            for (const Engine::Graphic* g : graphics) neverBuilt += g->GeometryRebuildCount() == 0 ? 1 : 0;
            const FrameRunner::Result frame = runner.Step(c.drawn, interface.Counter());
            // Objects made or deleted: the list of graphics is taken again.
            if (!frame.quiet) {
                graphics = SceneGraphics();
                ++total.busy;
                continue;
            }
            int stillNeverBuilt = 0;
            for (const Engine::Graphic* g : graphics) stillNeverBuilt += g->GeometryRebuildCount() == 0 ? 1 : 0;
            if (stillNeverBuilt != neverBuilt) {
                ++firstBuilds;
                continue;
            }
            ++total.quiet;
            total.allocations += frame.allocations;
            if (frame.allocations > 0 && total.firstAllocating < 0) total.firstAllocating = i;
        }
        EXPECT_GE(total.quiet, c.frames / 2) << "too few quiet frames for the check to mean anything";
        EXPECT_GE(total.busy, 10) << "the run made hardly any object: it is not being played";
        EXPECT_EQ(total.allocations, 0) << "first allocating quiet frame: " << total.firstAllocating << " of " << c.frames << " ("
                                        << firstBuilds << " frames with a first build left out)";
    }
    Orbelle::Dustwain::Run::StopAutoplay();
}

}  // namespace
