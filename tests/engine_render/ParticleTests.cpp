/*
 * Runs particle systems frame by frame and checks their life cycle: emission ends or is stopped,
 * the living particles run out, and only then is Stopped raised, unless the stop also clears them.
 * Step counts are worked out from frames of 1/60 s against the durations and lifetimes in the
 * settings. The base fixture seeds the random generator before each test, so the sampled lifetimes
 * repeat from run to run.
 */
#include "RenderTestSupport.h"
#include "engine/render/ParticleSystem.h"

namespace RenderTests {
namespace {

class ParticleTest : public RenderTest {
protected:
    // Emits for 0.5 s (30 frames) with lifetimes of at most 0.3 s (18 frames), so a system with
    // these settings is finished after about 48 frames. The tests that step 60 frames rely on that
    // margin.
    static Engine::ParticleSettings Finite() {
        Engine::ParticleSettings s;
        s.duration = 0.5f;
        s.rateOverTime = 20.0f;
        s.bursts = {{0.0f, 5}};
        s.startLifetime = {0.2f, 0.3f};
        return s;
    }
    // Puts the system on a new object of its own; with a parent given, that object hangs below the
    // parent's transform, which is how a stop with children finds it.
    static Engine::ParticleSystem* Make(Engine::ParticleSettings settings, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Effect", parent ? &parent->GetTransform() : nullptr);
        return object->AddComponent<Engine::ParticleSystem>(std::move(settings));
    }
};

TEST_F(ParticleTest, FiniteSystemStopsByItselfAndReportsItOnce) {
    Engine::ParticleSystem* system = Make(Finite());
    int stopped = 0;
    system->Stopped.Add([&] { ++stopped; });
    EXPECT_TRUE(system->IsPlaying());  // plays when enabled
    Step();
    EXPECT_GE(system->ParticleCount(), 5);  // the burst at 0
    Step(31);                               // past 0.5 s: emission has ended, particles live on
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_EQ(stopped, 0);
    Step(20);  // +0.33 s: the last particle (0.3 s at most) is gone
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsStopped());
    EXPECT_EQ(stopped, 1);
    Step(30);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, LoopingSystemRunsUntilStoppedThenLetsParticlesLiveOut) {
    Engine::ParticleSettings settings = Finite();
    settings.looping = true;
    Engine::ParticleSystem* system = Make(settings);
    int stopped = 0;
    system->Stopped.Add([&] { ++stopped; });
    // Two seconds, or four cycles of 0.5 s: a system that did not loop would have stopped long
    // before.
    Step(120);
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_EQ(stopped, 0);
    system->Stop();
    EXPECT_GT(system->ParticleCount(), 0);
    EXPECT_EQ(stopped, 0);
    // 20 frames are 0.33 s, just over the longest lifetime of 0.3 s.
    Step(20);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, StopAndClearStopsAtOnce) {
    Engine::ParticleSystem* system = Make(Finite());
    int stopped = 0;
    system->Stopped.Add([&] { ++stopped; });
    // One frame lets the burst come out, so there is something to clear.
    Step();
    system->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
    // Reported inside the Stop call itself, with no further frame needed.
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleTest, StopWithChildrenStopsTheEffectsBelow) {
    Engine::ParticleSettings looping = Finite();
    looping.looping = true;
    Engine::ParticleSystem* parent = Make(looping);
    Engine::ParticleSystem* child = Make(looping, &parent->GetSceneObject());
    Step(5);
    parent->Stop(true);
    EXPECT_FALSE(parent->IsEmitting());
    EXPECT_FALSE(child->IsEmitting());
    // The default stop ends emission only, so the particles already out keep the system alive.
    EXPECT_TRUE(parent->IsAlive());
    Step(30);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleTest, StopActionDisableDeactivatesAndReactivationPlaysAgain) {
    Engine::ParticleSettings settings = Finite();
    settings.stopAction = Engine::ParticleStopAction::Disable;
    Engine::ParticleSystem* system = Make(settings);
    int stopped = 0;
    system->Stopped.Add([&] { ++stopped; });
    Step(60);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(system->GetSceneObject().ActiveSelf());
    // Playing starts again within this call, from time 0, before any frame has run.
    system->GetSceneObject().SetActive(true);  // a pool handing the effect out again
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_FLOAT_EQ(system->PlaybackTime(), 0.0f);
    Step(60);
    EXPECT_EQ(stopped, 2);
}

TEST_F(ParticleTest, PausedGameFreezesScaledSystemsOnly) {
    Engine::ParticleSystem* scaled = Make(Finite());
    Engine::ParticleSettings realTime = Finite();
    realTime.useUnscaledTime = true;
    Engine::ParticleSystem* unscaled = Make(realTime);
    Engine::Time::SetTimeScale(0.0f);
    // Frames still run at time scale 0, but scaled time stands still. One second of unscaled time
    // is enough for the other system to finish.
    Step(60);
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_TRUE(unscaled->IsStopped());
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    auto run = [this] {
        // Seeding inside the run gives both runs the same random sequence; one seed before the two
        // would let the second continue where the first left off.
        Engine::Random::InitState(99);
        Engine::ParticleSettings settings = Finite();
        settings.startSpeed = {1, 5};
        Engine::ParticleSystem* system = Make(settings);
        Step(10);
        const Engine::Bounds2D bounds = system->WorldBounds();
        // The first system is removed, and a frame run, before the next run starts, so that the
        // two never play side by side.
        Engine::Destroy(&system->GetSceneObject());
        Step();
        return bounds;
    };
    const Engine::Bounds2D first = run(), second = run();
    EXPECT_EQ(first.min, second.min);
    EXPECT_EQ(first.max, second.max);
}

}  // namespace
}  // namespace RenderTests

namespace RenderTests {
namespace {

// The room a playing system reserves must hold every particle it can have alive, or play would grow it.
TEST_F(ParticleTest, MostAliveBoundsWhatASystemEverHoldsAndKeepsToTheCap) {
    struct Case {
        const char* name;
        float duration, rate, lifeMin, lifeMax;
        std::vector<Engine::ParticleBurst> bursts;
        int maxParticles;
    };
    // The rows reach their limit in different ways. The stream holds up to 40 * 1.5 = 60
    // particles, well below its cap. The bursts give 18 per 0.25 s cycle and live up to 1 s, so
    // about four cycles overlap, some 72 particles. At 300 per second living at least 1 s, the
    // third row would pass 120, so the cap decides.
    const Case cases[] = {
        {"steady stream", 1.0f, 40.0f, 0.5f, 1.5f, {}, 200},
        {"bursts outliving their cycle", 0.25f, 0.0f, 0.9f, 1.0f, {{0.0f, 12}, {0.1f, 6}}, 500},
        {"stream and burst at the cap", 1.0f, 300.0f, 1.0f, 2.0f, {{0.0f, 50}}, 120},
        {"nothing emitted", 1.0f, 0.0f, 1.0f, 1.0f, {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::ParticleSettings s;
        s.looping = true;
        s.duration = c.duration;
        s.rateOverTime = c.rate;
        s.startLifetime = {c.lifeMin, c.lifeMax};
        s.bursts = c.bursts;
        s.maxParticles = c.maxParticles;
        // Worked out from the settings alone, before a system exists.
        const std::size_t most = Engine::ParticleSystem::MostAlive(s);
        EXPECT_LE(most, static_cast<std::size_t>(c.maxParticles));
        Engine::ParticleSystem* system = Make(s);
        int seen = 0;
        // 300 frames are 5 s, longer than any cycle or lifetime in the table, so the count has
        // time to reach its peak.
        for (int frame = 0; frame < 300; ++frame) {
            Step();
            seen = std::max(seen, system->ParticleCount());
        }
        EXPECT_LE(static_cast<std::size_t>(seen), most);
        // Removed before the next row, so that systems do not pile up over the loop.
        Engine::Destroy(&system->GetSceneObject());
    }
}

}  // namespace
}  // namespace RenderTests
