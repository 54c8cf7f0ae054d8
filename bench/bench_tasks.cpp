// Cost of the main-thread queue per frame: routines waiting for the next frame, timers that are not
// due yet, and task completions resumed from the frame step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TaskCompletionSource.h"
#include "engine/core/TaskScheduler.h"

namespace {

using Engine::Routine;
using Engine::RoutineSet;
using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;

Routine EveryFrame(long* counter) {
    for (;;) {
        ++*counter;
        co_await Engine::NextFrame();
    }
}

// N routines, each waiting for the next frame; one iteration is one frame step 4.
void BM_RoutinesWaitingForNextFrame(benchmark::State& state) {
    TaskScheduler& scheduler = TaskScheduler::Main();
    scheduler.Reset();
    long counter = 0;
    {
        RoutineSet set;
        for (int i = 0; i < state.range(0); ++i) set.Start(EveryFrame(&counter));
        double time = 0.0;
        for (auto _ : state) {
            time += 1.0 / 60.0;
            scheduler.AdvanceClock(time, time);
            scheduler.RunFrameContinuations();
        }
        benchmark::DoNotOptimize(counter);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scheduler.Reset();
}
BENCHMARK(BM_RoutinesWaitingForNextFrame)->Arg(1000)->Arg(10000);

Routine EveryScaledTick(long* counter) {
    for (;;) {
        ++*counter;
        co_await Engine::WaitForSeconds(0.0f);
    }
}

// N routines, each on a timer that is due every frame.
void BM_RoutinesOnDueTimers(benchmark::State& state) {
    TaskScheduler& scheduler = TaskScheduler::Main();
    scheduler.Reset();
    long counter = 0;
    {
        RoutineSet set;
        for (int i = 0; i < state.range(0); ++i) set.Start(EveryScaledTick(&counter));
        double time = 0.0;
        for (auto _ : state) {
            time += 1.0 / 60.0;
            scheduler.AdvanceClock(time, time);
            scheduler.RunFrameContinuations();
        }
        benchmark::DoNotOptimize(counter);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scheduler.Reset();
}
BENCHMARK(BM_RoutinesOnDueTimers)->Arg(1000);

Routine LongWait() { co_await Engine::WaitForSeconds(1.0e9f); }

// N timers that are not due: the price of scanning them each frame.
void BM_PendingTimersScan(benchmark::State& state) {
    TaskScheduler& scheduler = TaskScheduler::Main();
    scheduler.Reset();
    {
        RoutineSet set;
        for (int i = 0; i < state.range(0); ++i) set.Start(LongWait());
        double time = 0.0;
        for (auto _ : state) {
            time += 1.0 / 60.0;
            scheduler.AdvanceClock(time, time);
            scheduler.RunFrameContinuations();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scheduler.Reset();
}
BENCHMARK(BM_PendingTimersScan)->Arg(1000);

Task<void> AwaitOnce(Task<bool> task, long* counter) {
    const bool value = co_await task;  // g++ 12 miscompiles co_await inside an if condition
    if (value) ++*counter;
}

// N tasks awaiting one completion signal: complete it and resume them all in one frame step.
// Includes creating the N task coroutines and the signal (heap allocations), as a module would.
void BM_CompletionResumesAwaiters(benchmark::State& state) {
    TaskScheduler& scheduler = TaskScheduler::Main();
    scheduler.Reset();
    long counter = 0;
    std::vector<Task<void>> awaiters;
    awaiters.reserve(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TaskCompletionSource<bool> source;
        for (int i = 0; i < state.range(0); ++i) awaiters.push_back(AwaitOnce(source.Task(), &counter));
        source.SetCompleted(true);
        scheduler.RunFrameContinuations();
        awaiters.clear();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scheduler.Reset();
}
BENCHMARK(BM_CompletionResumesAwaiters)->Arg(1000);

Routine OneFrame() { co_await Engine::NextFrame(); }

// Starting and stopping a routine (allocation of its frame included).
void BM_StartAndStopRoutine(benchmark::State& state) {
    TaskScheduler& scheduler = TaskScheduler::Main();
    scheduler.Reset();
    RoutineSet set;
    for (auto _ : state) {
        Engine::RoutineHandle handle = set.Start(OneFrame());
        set.Stop(handle);
    }
    scheduler.Reset();
}
BENCHMARK(BM_StartAndStopRoutine);

}  // namespace
