// Level1 played by the built-in player (--autoplay), headless and undrawn, from the scene load to the
// end of the run (win or lose), several seeds in turn: how much faster than real time the game
// simulates. The counter `game_x_realtime` is game seconds per wall second; `frames_per_run` the
// average run length at 60 frames per game second.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/Run/Autoplay.h"
#include "engine/core/Frame.h"
#include "engine/ui/Canvas.h"
#include "game/Common/ServiceLocator.h"
#include "game/GameContent.h"
#include "game/Gameplay/Level/LevelScene.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr std::int64_t kFrameCap = 60 * 60 * 15;  // a run that never ends stops after 15 game minutes

/// Plays one run of Level1 with `seed`; returns the frames it took.
std::int64_t PlayLevel1(std::uint64_t seed) {
    if (!TestSupport::LoadGameScene(Orbelle::Dustwain::Level1Name, seed)) return 0;
    std::int64_t frames = 0;
    while (frames < kFrameCap) {
        Engine::Frame::Run(kFrameSeconds);
        ++frames;
        const auto* record = Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelRunRecord>();
        if (record && record->Outcome() != Orbelle::Dustwain::Gameplay::Level::RunOutcome::Running) break;
    }
    return frames;
}

void BM_Level1AutoplaySimulation(benchmark::State& state) {
    TestSupport::StartHeadlessGame();
    // As the headless program runs: undrawn frames build no interface geometry.
    Engine::Canvas::SetBuildGeometryOnlyWhenDrawn(true);
    Orbelle::Dustwain::Run::StartAutoplay(1);
    std::uint64_t seed = 1;
    std::int64_t frames = 0, runs = 0;
    for (auto _ : state) {
        frames += PlayLevel1(seed++);
        ++runs;
    }
    Orbelle::Dustwain::Run::StopAutoplay();
    Engine::Canvas::SetBuildGeometryOnlyWhenDrawn(false);
    if (frames == 0) state.SkipWithError("Level1 did not load");
    state.counters["game_x_realtime"] = benchmark::Counter(static_cast<double>(frames) * kFrameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(runs);
}
BENCHMARK(BM_Level1AutoplaySimulation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
