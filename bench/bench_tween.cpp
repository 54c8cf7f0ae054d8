// Cost of one runner pass over 1,000 running tweens (what the frame pays each frame), by kind: custom
// float tweens, transform tweens, shakes, sequences and a mix; and the cost of creating and completing
// 1,000 tweens through the pool.
// BM_Advance100kLiveTweens: one pass over 100,000 running tweens of the game's kinds (what a crowded
// fight keeps alive). BM_TweenPoolGrowth/N: making N more records than the pool holds, in one frame,
// as a fight's first seconds do; per new record (ns_per_new_record) it should not grow with N (the
// benchmarks run in this order, each growing the pool the last one left).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace {

using Engine::CycleMode;
using Engine::Sequence;
using Engine::Tween;
using Engine::TweenRunner;

constexpr int kTweens = 1000;
// At this step a one-second tween lasts about 60 passes.
constexpr float kFrame = 1.0f / 60.0f;

std::vector<Engine::Transform*> MakeTransforms(int count) {
    std::vector<Engine::Transform*> out;
    // The scene objects belong to the world, so these pointers are good only until Finish shuts it
    // down.
    for (int i = 0; i < count; ++i) out.push_back(&Engine::SceneObject::Create("Bench")->GetTransform());
    return out;
}

// Must be called before the benchmark's locals go out of scope, because tween callbacks hold
// pointers into them. Tweens are stopped and a pass of zero seconds is run while their transforms
// still exist; only then is the world shut down. The item count assumes 1,000 tweens per
// iteration, so each benchmark has to create exactly that many.
void Finish(benchmark::State& state) {
    TweenRunner::StopAll();
    TweenRunner::Advance(0.0f, 0.0f);
    Engine::World::Instance().Shutdown();
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void BM_AdvanceCustomFloatTweens(benchmark::State& state) {
    // Sized once and never resized: every callback keeps the address of its own element, which a
    // reallocation would leave dangling.
    std::vector<float> values(kTweens);
    // The cycle count of -1 keeps the tweens running for however many iterations the library
    // picks. With a single one-second cycle they would finish after about 60 passes, and the loop
    // would then time a runner with nothing to do.
    for (int i = 0; i < kTweens; ++i)
        Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [v = &values[i]](float x) { *v = x; }).SetCycles(-1, CycleMode::Yoyo);
    // One pass before the loop keeps the work of a tween's first update out of the measured time.
    TweenRunner::Advance(kFrame, kFrame);
    for (auto _ : state) {
        TweenRunner::Advance(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    Finish(state);
}
BENCHMARK(BM_AdvanceCustomFloatTweens);

void BM_AdvanceLocalPositionTweens(benchmark::State& state) {
    const auto transforms = MakeTransforms(kTweens);
    for (Engine::Transform* t : transforms)
        Tween::LocalPosition(*t, glm::vec3(3, 4, 0), 1.0f).SetCycles(-1, CycleMode::Yoyo);
    TweenRunner::Advance(kFrame, kFrame);
    for (auto _ : state) TweenRunner::Advance(kFrame, kFrame);
    Finish(state);
}
BENCHMARK(BM_AdvanceLocalPositionTweens);

void BM_AdvanceShakes(benchmark::State& state) {
    const auto transforms = MakeTransforms(kTweens);
    Engine::ShakeSettings shake;
    // Zero strength on z limits the shake to x and y.
    shake.strength = glm::vec3(1, 1, 0);
    shake.duration = 1.0f;
    shake.enableFalloff = false;
    shake.cycles = -1;
    for (Engine::Transform* t : transforms) Tween::ShakeLocalPosition(*t, shake);
    TweenRunner::Advance(kFrame, kFrame);
    for (auto _ : state) TweenRunner::Advance(kFrame, kFrame);
    Finish(state);
}
BENCHMARK(BM_AdvanceShakes);

// 250 sequences of four elements each: 1,000 tweens driven through sequences.
void BM_AdvanceSequences(benchmark::State& state) {
    // 250 transforms with four tweens each make up the 1,000 that Finish counts; the callback is
    // not counted.
    const auto transforms = MakeTransforms(kTweens / 4);
    // The callbacks capture this by reference, so it has to outlive the sequences, which Finish
    // stops before the function returns.
    int calls = 0;
    // Both scale tweens act on the same transform without overlapping: the first takes 0.25
    // seconds, and the second is inserted at 0.75 and ends at 1.0, together with the two
    // one-second position tweens.
    for (Engine::Transform* t : transforms)
        Sequence::Create(-1)
            .Append(Tween::LocalScale(*t, glm::vec3(0.0f), glm::vec3(1.0f), 0.25f, Engine::Ease::OutBack))
            .Join(Tween::LocalPositionY(*t, 0.0f, 2.0f, 1.0f, Engine::Ease::OutQuart))
            .Join(Tween::LocalPositionX(*t, 0.0f, 1.0f, 1.0f, Engine::Ease::OutSine))
            .Insert(0.75f, Tween::LocalScale(*t, glm::vec3(0.0f), 0.25f, Engine::Ease::InOutSine))
            .AppendCallback([&calls] { ++calls; });
    TweenRunner::Advance(kFrame, kFrame);
    for (auto _ : state) TweenRunner::Advance(kFrame, kFrame);
    benchmark::DoNotOptimize(calls);
    Finish(state);
}
BENCHMARK(BM_AdvanceSequences);

/// Per transform: a knockback-like custom tween writing into `forces`, a scale tween, a punch and a
/// shake, all endless.
void StartMixedTweens(const std::vector<Engine::Transform*>& transforms, std::vector<glm::vec2>& forces) {
    Engine::ShakeSettings shake;
    shake.cycles = -1;
    for (std::size_t i = 0; i < transforms.size(); ++i) {
        Engine::Transform& t = *transforms[i];
        Tween::Custom(&t, glm::vec2(5, 0), glm::vec2(0), 0.5f, [f = &forces[i]](glm::vec2 v) { *f = v; }).SetCycles(-1);
        Tween::LocalScaleY(t, 0.0f, 0.2f, Engine::Ease::InSine).SetCycles(-1, CycleMode::Yoyo);
        Tween::PunchScale(t, glm::vec3(0.2f), 0.5f).SetCycles(-1);
        Tween::ShakeLocalPosition(t, shake);
    }
}

// A frame's worth of the game's kinds: knockbacks, fades, punches, camera shakes, damage numbers.
void BM_AdvanceMixed(benchmark::State& state) {
    const auto transforms = MakeTransforms(kTweens / 4);
    std::vector<glm::vec2> forces(kTweens / 4);
    StartMixedTweens(transforms, forces);
    TweenRunner::Advance(kFrame, kFrame);
    for (auto _ : state) TweenRunner::Advance(kFrame, kFrame);
    benchmark::DoNotOptimize(forces.data());
    Finish(state);
}
BENCHMARK(BM_AdvanceMixed);

// 25,000 transforms, each with a knockback-like custom tween, a scale tween, a punch and a shake.
void BM_Advance100kLiveTweens(benchmark::State& state) {
    constexpr int kLive = 100000;
    const auto transforms = MakeTransforms(kLive / 4);
    std::vector<glm::vec2> forces(kLive / 4);
    StartMixedTweens(transforms, forces);
    TweenRunner::Advance(kFrame, kFrame);
    for (auto _ : state) TweenRunner::Advance(kFrame, kFrame);
    benchmark::DoNotOptimize(forces.data());
    state.counters["tweens"] = static_cast<double>(TweenRunner::ActiveCount());
    TweenRunner::StopAll();
    TweenRunner::Advance(0.0f, 0.0f);
    Engine::World::Instance().Shutdown();
    state.SetItemsProcessed(state.iterations() * kLive);
}
BENCHMARK(BM_Advance100kLiveTweens)->Unit(benchmark::kMillisecond);

// Arg: records made beyond what the pool holds, all alive at once (then stopped, so the next run
// starts from a pool of this size).
void BM_TweenPoolGrowth(benchmark::State& state) {
    const std::size_t more = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(1);
    double seconds = 0.0;
    std::size_t made = 0;
    for (auto _ : state) {
        const std::size_t before = TweenRunner::PoolSize();
        const std::size_t wanted = before + more;
        const auto start = std::chrono::steady_clock::now();
        while (TweenRunner::PoolSize() < wanted) Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [v = values.data()](float x) { *v = x; });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        made += TweenRunner::PoolSize() - before;
        state.PauseTiming();
        TweenRunner::StopAll();
        TweenRunner::Advance(0.0f, 0.0f);
        state.ResumeTiming();
    }
    state.counters["ns_per_new_record"] = made ? seconds * 1e9 / static_cast<double>(made) : 0.0;
    state.counters["pool"] = static_cast<double>(TweenRunner::PoolSize());
}
BENCHMARK(BM_TweenPoolGrowth)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Creating 1,000 tweens, running one pass and completing them all: the pool's reuse path.
void BM_CreateAndComplete(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<Tween> handles(kTweens);
    for (auto _ : state) {
        // No cycle count is set, and the single pass below moves these one-second tweens by only a
        // sixtieth of their length, so none ends by itself.
        for (int i = 0; i < kTweens; ++i)
            handles[i] = Tween::Custom(nullptr, 0.0f, 1.0f, 1.0f, [v = &values[i]](float x) { *v = x; });
        TweenRunner::Advance(kFrame, kFrame);
        // Ends every tween before the next iteration creates its own. Without this, 1,000 more
        // would be running after each iteration and the pass would grow steadily slower.
        for (Tween& h : handles) h.Complete();
    }
    benchmark::DoNotOptimize(values.data());
    Finish(state);
}
BENCHMARK(BM_CreateAndComplete);

}  // namespace
