// Cost of raising on the event bus with 0, 1, 10 and 100 member-function listeners, and of the
// underlying Engine::Event invoke for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace {

using Relaywork::EventManager;

struct BenchEvent : Relaywork::GameEvent {
    explicit BenchEvent(int v) : value(v) {}
    int value;
};
struct UnheardEvent : Relaywork::GameEvent {};

// Summing the values gives each call a result that can be kept alive, so the compiler cannot drop
// the work.
struct BenchListener {
    long long sum = 0;
    void On(const BenchEvent& e) { sum += e.value; }
    void OnInt(int v) { sum += v; }
};

// Times one raise heard by a given number of listeners. Subscribing and unsubscribing stay outside
// the timed loop.
void BM_BusRaise(benchmark::State& state) {
    EventManager& bus = EventManager::Instance();
    const auto count = static_cast<std::size_t>(state.range(0));
    // Delegates are made from a listener's address, so each listener has its own allocation and
    // stays put while the vector grows.
    std::vector<std::unique_ptr<BenchListener>> listeners;
    for (std::size_t i = 0; i < count; ++i) {
        listeners.push_back(std::make_unique<BenchListener>());
        bus.AddListener<BenchEvent>(Engine::MakeDelegate(listeners.back().get(), &BenchListener::On));
    }
    int v = 0;
    for (auto _ : state) {
        bus.Raise(BenchEvent(++v));
        benchmark::ClobberMemory();
    }
    for (auto& l : listeners) {
        benchmark::DoNotOptimize(l->sum);
        // The bus outlives this function and the listeners do not: one left subscribed would be
        // called by a later benchmark after its memory is gone. The same object and method make up
        // the delegate to remove.
        bus.RemoveListener<BenchEvent>(Engine::MakeDelegate(l.get(), &BenchListener::On));
    }
    // Items are deliveries, not raises: with 10 listeners each iteration counts 10, and with none
    // the total is 0.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}
BENCHMARK(BM_BusRaise)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

// Times raising a type this benchmark has no listener for, while another type has one.
void BM_BusRaiseUnheardTypeWithOthersSubscribed(benchmark::State& state) {
    EventManager& bus = EventManager::Instance();
    BenchListener listener;
    bus.AddListener<BenchEvent>(Engine::MakeDelegate(&listener, &BenchListener::On));
    for (auto _ : state) {
        bus.Raise(UnheardEvent());
        benchmark::ClobberMemory();
    }
    bus.RemoveListener<BenchEvent>(Engine::MakeDelegate(&listener, &BenchListener::On));
}
BENCHMARK(BM_BusRaiseUnheardTypeWithOthersSubscribed);

void BM_BusSubscribeUnsubscribe(benchmark::State& state) {
    EventManager& bus = EventManager::Instance();
    const auto count = static_cast<std::size_t>(state.range(0));
    // Sized once and not grown afterwards, so the addresses given to the bus stay valid.
    std::vector<BenchListener> others(count);
    for (auto& l : others) bus.AddListener<BenchEvent>(Engine::MakeDelegate(&l, &BenchListener::On));
    BenchListener listener;
    // Each pass removes what it added, so every iteration starts with the same `count` listeners.
    for (auto _ : state) {
        bus.AddListener<BenchEvent>(Engine::MakeDelegate(&listener, &BenchListener::On));
        bus.RemoveListener<BenchEvent>(Engine::MakeDelegate(&listener, &BenchListener::On));
    }
    for (auto& l : others) bus.RemoveListener<BenchEvent>(Engine::MakeDelegate(&l, &BenchListener::On));
}
BENCHMARK(BM_BusSubscribeUnsubscribe)->Arg(0)->Arg(10);

void BM_EventInvoke(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<BenchListener> listeners(count);
    // A local event, declared after the listeners and so destroyed before them; unlike the shared
    // bus it needs no unsubscribing.
    Engine::Event<int> e;
    for (auto& l : listeners) e += Engine::MakeDelegate(&l, &BenchListener::OnInt);
    int v = 0;
    for (auto _ : state) {
        e.Invoke(++v);
        benchmark::ClobberMemory();
    }
    for (auto& l : listeners) benchmark::DoNotOptimize(l.sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}
BENCHMARK(BM_EventInvoke)->Arg(0)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
