// Per-frame overhead of the scene core: one Frame::Run over 10,000 components that take a per-frame
// step (a trivial Update), against 10,000 components that take none, and an empty world; the cost of
// unloading a scene of many root objects (it should grow linearly); a frame that destroys one object.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

/// The cheapest possible per-frame step: one counter increment.
class Ticking : public Engine::Component {
public:
    void Update() override { ++ticks; }
    std::uint64_t ticks = 0;
};

/// A component with no per-frame step: the frame should not visit it at all.
class Idle : public Engine::Component {
public:
    std::uint64_t value = 0;
};

template <typename T>
void BuildScene(int objects) {
    Engine::World::Batch batch;
    for (int i = 0; i < objects; ++i) Engine::SceneObject::Create("Object")->AddComponent<T>();
}

template <typename T>
void BM_FrameRun(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Engine::Time::Reset();
    BuildScene<T>(objects);
    Engine::Frame::Run(1.0f / 60.0f);  // merges the step lists and runs Start once
    for (auto _ : state) {
        Engine::Frame::Run(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * objects);  // components visited (or not) per second
    Engine::World::Instance().Shutdown();
}

void BM_FrameRunWithUpdateComponents(benchmark::State& state) { BM_FrameRun<Ticking>(state); }
void BM_FrameRunWithComponentsWithoutUpdate(benchmark::State& state) { BM_FrameRun<Idle>(state); }

void BM_FrameRunEmptyWorld(benchmark::State& state) {
    Engine::Time::Reset();
    Engine::Frame::Run(1.0f / 60.0f);
    for (auto _ : state) {
        Engine::Frame::Run(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    Engine::World::Instance().Shutdown();
}

/// Unloading a scene of N root objects, each with a component that takes a per-frame step.
void BM_SceneUnload(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    Engine::Time::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene<Ticking>(roots);
        Engine::Frame::Run(1.0f / 60.0f);
        state.ResumeTiming();
        Engine::World::Instance().ReplaceActiveScene("Next");
    }
    state.SetComplexityN(roots);
    state.SetItemsProcessed(state.iterations() * roots);
    Engine::World::Instance().Shutdown();
}

/// One frame among 1,000 ticking objects in which one object is made and one destroyed.
void BM_FrameDestroyingOneObject(benchmark::State& state) {
    Engine::Time::Reset();
    BuildScene<Ticking>(1000);
    Engine::Frame::Run(1.0f / 60.0f);
    for (auto _ : state) {
        Engine::SceneObject* doomed = Engine::SceneObject::Create("Doomed");
        doomed->AddComponent<Ticking>();
        Engine::Destroy(doomed);
        Engine::Frame::Run(1.0f / 60.0f);
    }
    Engine::World::Instance().Shutdown();
}

BENCHMARK(BM_SceneUnload)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FrameDestroyingOneObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRunWithUpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRunWithComponentsWithoutUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRunEmptyWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
