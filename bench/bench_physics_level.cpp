// Level1's physics under autoplay, seed 1, one whole run per iteration: how many Box2D bodies are awake
// at a step (each awake body is integrated and, alone or with what it touches solidly, solved as an
// island) against how many are in the world. The time includes the whole undrawn run.
// Counters: awake bodies and bodies per frame (means over the run, counted after each frame), the
// largest awake count seen, and the colliders per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "game/Run/Autoplay.h"
#include "engine/core/Frame.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::int64_t kFrameCap = 60 * 60 * 15;

void BM_Level1PhysicsCensus(benchmark::State& state) {
    TestSupport::StartHeadlessGame();
    Orbelle::Dustwain::Run::StartAutoplay(1);
    std::int64_t frames = 0, awake = 0, bodies = 0, colliders = 0;
    int mostAwake = 0;
    for (auto _ : state) {
        if (!TestSupport::LoadGameScene(Orbelle::Dustwain::Level1Name, 1)) break;
        for (std::int64_t frame = 0; frame < kFrameCap; ++frame) {
            Engine::Frame::Run(kFrameSeconds);
            const Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
            awake += physics.AwakeBodyCount();
            bodies += physics.BodyCount();
            colliders += physics.ColliderCount();
            mostAwake = std::max(mostAwake, physics.AwakeBodyCount());
            ++frames;
            const auto* record = Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelRunRecord>();
            if (record && record->Outcome() != Orbelle::Dustwain::Gameplay::Level::RunOutcome::Running) break;
        }
    }
    Orbelle::Dustwain::Run::StopAutoplay();
    if (frames == 0) {
        state.SkipWithError("Level1 did not load");
        return;
    }
    const double perFrame = 1.0 / static_cast<double>(frames);
    state.counters["awake_bodies"] = static_cast<double>(awake) * perFrame;
    state.counters["bodies"] = static_cast<double>(bodies) * perFrame;
    state.counters["colliders"] = static_cast<double>(colliders) * perFrame;
    state.counters["most_awake"] = mostAwake;
}
BENCHMARK(BM_Level1PhysicsCensus)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
