// Level1 under the built-in player (seed 3), every frame drawn headless as a screenshot frame draws it,
// at 540 x 960 and at 1080 x 2340 (a tall phone at full resolution): the distribution of the drawn
// frames' cost over the run's first 40 game seconds (level-up popups included). Counters, in
// milliseconds of the thread's CPU time per frame: p50, p99 and max; wall_p50 the median wall time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/render/Graphics.h"
#include "game/GameContent.h"
#include "game/Run/Autoplay.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFrames = 40 * 60;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// Args: width, height.
void BM_Level1DrawnFrames(benchmark::State& state) {
    TestSupport::StartHeadlessGame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Orbelle::Dustwain::Run::StartAutoplay(3);
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        if (!TestSupport::LoadGameScene(Orbelle::Dustwain::Level1Name, 3)) {
            state.SkipWithError("Level1 did not load");
            break;
        }
        for (int i = 0; i < kFrames; ++i) {
            const double startCpu = ThreadSeconds();
            const auto startWall = std::chrono::steady_clock::now();
            Engine::Graphics::RequestCapture();
            Engine::Frame::Run(kFrameSeconds);
            cpu.push_back((ThreadSeconds() - startCpu) * 1e3);
            wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startWall).count());
        }
    }
    Orbelle::Dustwain::Run::StopAutoplay();
    state.counters["p50"] = Percentile(cpu, 0.50);
    state.counters["p99"] = Percentile(cpu, 0.99);
    state.counters["max"] = cpu.empty() ? 0.0 : *std::max_element(cpu.begin(), cpu.end());
    state.counters["wall_p50"] = Percentile(wall, 0.50);
}
BENCHMARK(BM_Level1DrawnFrames)->Args({540, 960})->Args({1080, 2340})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
