// What the crowded fights allocate per frame, counted with the counting allocator (this binary only,
// so the other benchmarks keep the plain allocator):
//   StressFrameAllocations:  undrawn frames of the warm "StressScene" (300 riders, the barrage, trains);
//   SandboxFightAllocations: undrawn frames of "ActorsSandbox" a few seconds into its fight, closer to
//                            what a player sees in Level1.
// Counters per frame: allocations (operator new calls), objects made (engine objects: scene objects,
// components), and the wall time the benchmark reports. Hit feedback (damage numbers, hit effects) and
// the bullets' art are what most of a fight's allocations were.
#include <benchmark/benchmark.h>

#include "engine/core/Frame.h"
#include "engine/core/Object.h"
#include "engine/render/Graphics.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Samples/StressScene.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Frame::Run(kFrameSeconds);
}

/// Loads `scene` once per process and runs `warmUpFrames` before the first measurement; later calls
/// go on from where the last left off.
bool Warm(benchmark::State& state, const char* scene, int warmUpFrames, const char*& loaded) {
    if (loaded == scene) return true;
    TestSupport::StartHeadlessGame();
    if (!TestSupport::LoadGameScene(scene)) {
        state.SkipWithError("the scene is not registered");
        return false;
    }
    RunFrames(warmUpFrames);
    loaded = scene;
    return true;
}

void MeasureFrames(benchmark::State& state) {
    const long allocationsBefore = TestSupport::AllocationCount();
    const std::int64_t objectsBefore = Engine::ObjectTable::CreatedCount();
    for (auto _ : state) Engine::Frame::Run(kFrameSeconds);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(TestSupport::AllocationCount() - allocationsBefore) / frames;
    state.counters["objects_per_frame"] = static_cast<double>(Engine::ObjectTable::CreatedCount() - objectsBefore) / frames;
    state.counters["objects_live"] = static_cast<double>(Engine::ObjectTable::LiveCount());
}

const char* g_loaded = nullptr;

void BM_StressFrameAllocations(benchmark::State& state) {
    if (!Warm(state, Orbelle::Dustwain::Samples::StressSceneName, 240, g_loaded)) return;
    MeasureFrames(state);
}
BENCHMARK(BM_StressFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SandboxFightAllocations(benchmark::State& state) {
    if (!Warm(state, Orbelle::Dustwain::Samples::ActorsSandboxSceneName, 300, g_loaded)) return;
    MeasureFrames(state);
}
BENCHMARK(BM_SandboxFightAllocations)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
