// The per-frame paths of the scheduler allocate nothing in steady state: waits live in the frames.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Routine.h"
#include "tests/engine_tasks/TaskTestSupport.h"

namespace {
std::atomic<long> g_allocations{0};

[[gnu::noinline]] void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Counting replacements of the global allocation functions for this test binary (every unaligned form,
// so that each allocation and its release go through the same pair).
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {

using Engine::Routine;
using Engine::RoutineSet;

class AllocationTests : public TaskTests::SchedulerTest {};

Routine EveryKindOfWait() {
    for (;;) {
        co_await Engine::NextFrame();
        co_await Engine::EndOfFrame();
        co_await Engine::WaitForSeconds(0.0f);
        co_await Engine::WaitForSecondsRealtime(0.0f);
    }
}

Routine LongTimer() { co_await Engine::WaitForSeconds(1000.0f); }

TEST_F(AllocationTests, WaitingRoutinesCostNoAllocationPerFrame) {
    RoutineSet set;
    const long atStart = g_allocations.load();
    for (int i = 0; i < 100; ++i) {
        set.Start(EveryKindOfWait());
        set.Start(LongTimer());  // not due: kept and scanned every frame
    }
    EXPECT_GE(g_allocations.load() - atStart, 200) << "the counter sees the coroutine frames";
    for (int i = 0; i < 5; ++i) Frame();  // warm up: every kind of wait has been taken once
    const long before = g_allocations.load();
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(set.Count(), 200u);
}

}  // namespace
