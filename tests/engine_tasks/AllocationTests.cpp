// The per-frame paths of the scheduler allocate nothing in steady state: waits live in the frames.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Routine.h"
#include "tests/engine_tasks/TaskTestSupport.h"

#include "tests/support/CountingAllocator.h"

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
    const long atStart = TestSupport::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        set.Start(EveryKindOfWait());
        set.Start(LongTimer());  // not due: kept and scanned every frame
    }
    EXPECT_GE(TestSupport::AllocationCount() - atStart, 200) << "the counter sees the coroutine frames";
    for (int i = 0; i < 5; ++i) Frame();  // warm up: every kind of wait has been taken once
    const long before = TestSupport::AllocationCount();
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0);
    EXPECT_EQ(set.Count(), 200u);
}

}  // namespace
