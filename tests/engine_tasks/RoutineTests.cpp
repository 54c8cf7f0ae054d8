// Routines: start, nesting, ending, stopping in every kind of wait, stopping from inside, StartAsTask,
// and Reset.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TaskCompletionSource.h"
#include "tests/engine_tasks/TaskTestSupport.h"

namespace {

using Engine::Routine;
using Engine::RoutineHandle;
using Engine::RoutineSet;
using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;
using TaskTests::Probe;
using Log = std::vector<std::string>;

// Drives RoutineSet and the main scheduler together, one Frame call at a time, to pin down when a
// routine starts, resumes, ends and is freed. Start runs the body at once up to its first wait;
// from there the scheduler resumes it, unless the set, the routine itself or a scheduler reset
// stops it first. The small coroutines below record their progress in a log, and many hold a Probe
// so that alive falls to 0 only when their frames are destroyed. Log, counter and task source are
// passed as raw pointers, so they are declared before the set and outlive it.
class RoutineTests : public TaskTests::SchedulerTest {};

// Logs one entry per stretch between waits: "1" on start, "2" after one frame, "3" after two, when
// it also ends.
Routine Steps(Log* log) {
    log->push_back("1");
    co_await Engine::NextFrame();
    log->push_back("2");
    co_await Engine::NextFrame();
    log->push_back("3");
}

TEST_F(RoutineTests, RoutineDoesNothingUntilStartedThenRunsToItsFirstWait) {
    Log log;
    Routine routine = Steps(&log);
    EXPECT_TRUE(log.empty());
    RoutineSet set;
    // Start takes the routine by move, which leaves the local one invalid, and runs the body to
    // its first wait before it returns. That is why "1" is logged without a frame.
    RoutineHandle handle = set.Start(std::move(routine));
    EXPECT_FALSE(routine.IsValid());
    EXPECT_EQ(log, (Log{"1"}));
    EXPECT_TRUE(set.IsRunning(handle));
    EXPECT_EQ(set.Count(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(log, (Log{"1", "2", "3"}));
    EXPECT_FALSE(set.IsRunning(handle)) << "an ended routine leaves its set";
    EXPECT_EQ(set.Count(), 0u);
    set.Stop(handle);  // stopping an ended routine is harmless
}

TEST_F(RoutineTests, UnstartedRoutineIsDestroyedWithItsObject) {
    int alive = 0;
    {
        // The counter is passed as a parameter and not captured. Parameters are copied into the
        // coroutine frame, while captures would stay in the temporary lambda, which is gone at the
        // end of this statement.
        Routine routine = [](int* a) -> Routine {
            Probe probe(*a);
            co_await Engine::NextFrame();
        }(&alive);
        EXPECT_EQ(alive, 0) << "the body has not started, so its locals do not exist";
    }
    RoutineSet set;
    // A default-constructed Routine has no coroutine to run, and Start reports that by throwing.
    EXPECT_THROW(set.Start(Routine()), std::invalid_argument);
}

// Takes one frame per loop pass. With fail set it throws after its last wait, so the exception
// comes out of a later resume and not out of the call that created it.
Routine Child(Log* log, int frames, bool fail) {
    for (int i = 0; i < frames; ++i) {
        log->push_back("child " + std::to_string(i));
        co_await Engine::NextFrame();
    }
    if (fail) throw std::runtime_error("child failed");
}

Routine Parent(Log* log, bool childFails) {
    log->push_back("parent start");
    try {
        // A failure in the child is rethrown here, inside the parent's try block, so it does not
        // count as unhandled and the parent carries on.
        co_await Child(log, 2, childFails);
        log->push_back("parent after child");
    } catch (const std::runtime_error& e) {
        log->push_back(std::string("parent caught ") + e.what());
    }
    co_await Engine::NextFrame();
    log->push_back("parent end");
}

TEST_F(RoutineTests, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    for (bool fails : {false, true}) {
        Log log;
        RoutineSet set;
        set.Start(Parent(&log, fails));
        // The child needs two frames and the parent's own wait one more, so four are enough for
        // both outcomes.
        for (int i = 0; i < 4; ++i) Frame();
        const std::string middle = fails ? "parent caught child failed" : "parent after child";
        EXPECT_EQ(log, (Log{"parent start", "child 0", "child 1", middle, "parent end"}));
        EXPECT_EQ(set.Count(), 0u);
    }
}

Routine FailsAfterAFrame() {
    co_await Engine::NextFrame();
    throw std::runtime_error("routine failed");
}

TEST_F(RoutineTests, EscapedExceptionEndsTheRoutineAndIsReported) {
    RoutineSet set;
    set.Start(FailsAfterAFrame());
    Frame();
    EXPECT_EQ(set.Count(), 0u);
    // Nobody holds a task for this routine, so its exception goes to the handler that fills
    // unhandled.
    EXPECT_EQ(unhandled, (std::vector<std::string>{"routine failed"}));
}

// What a routine waits on when it is stopped, and how the wait is later made to end.
struct WaitKind {
    const char* name;
    // All makers share one signature so that the tests can loop over them. Those that wait on a
    // frame or a timer ignore the source.
    std::function<Routine(Log*, int*, TaskCompletionSource<int>*)> make;
    // Does nothing for waits that end by stepping frames, and completes the source for those that
    // depend on a task.
    std::function<void(TaskCompletionSource<int>&)> release;
};

Routine WaitOnFrame(Log* log, int* alive, TaskCompletionSource<int>*) {
    Probe probe(*alive);
    co_await Engine::NextFrame();
    log->push_back("resumed");
}
Routine WaitOnEndOfFrame(Log* log, int* alive, TaskCompletionSource<int>*) {
    Probe probe(*alive);
    co_await Engine::EndOfFrame();
    log->push_back("resumed");
}
Routine WaitOnScaled(Log* log, int* alive, TaskCompletionSource<int>*) {
    Probe probe(*alive);
    co_await Engine::WaitForSeconds(0.5f);
    log->push_back("resumed");
}
Routine WaitOnRealtime(Log* log, int* alive, TaskCompletionSource<int>*) {
    Probe probe(*alive);
    co_await Engine::WaitForSecondsRealtime(0.5f);
    log->push_back("resumed");
}
Routine WaitOnTask(Log* log, int* alive, TaskCompletionSource<int>* source) {
    Probe probe(*alive);
    const int value = co_await source->Task();
    log->push_back("resumed " + std::to_string(value));
}
// Holds a Probe of its own on top of the one in WaitOnTask, so alive is 2 while it waits. Stopping
// it must free the child's frame as well as the parent's.
Routine NestedWait(Log* log, int* alive, TaskCompletionSource<int>* source) {
    Probe probe(*alive);
    co_await WaitOnTask(log, alive, source);
    log->push_back("parent resumed");
}

std::vector<WaitKind> WaitKinds() {
    auto nothing = [](TaskCompletionSource<int>&) {};
    auto complete = [](TaskCompletionSource<int>& s) { s.SetCompleted(3); };
    return {
        {"next frame", WaitOnFrame, nothing},
        {"end of frame", WaitOnEndOfFrame, nothing},
        {"scaled seconds", WaitOnScaled, nothing},
        {"real seconds", WaitOnRealtime, nothing},
        {"task", WaitOnTask, complete},
        {"child awaiting a task", NestedWait, complete},
    };
}

TEST_F(RoutineTests, StoppedRoutineNeverResumesWhereverItWaits) {
    for (const WaitKind& kind : WaitKinds()) {
        SCOPED_TRACE(kind.name);
        Log log;
        int alive = 0;
        TaskCompletionSource<int> source;
        RoutineSet set;
        RoutineHandle handle = set.Start(kind.make(&log, &alive, &source));
        // Greater than 0 and not equal to 1, because the nested kind counts two frames.
        EXPECT_GT(alive, 0);

        set.Stop(handle);
        EXPECT_EQ(alive, 0) << "stopping destroys the suspended frame at once";
        EXPECT_EQ(set.Count(), 0u);
        EXPECT_FALSE(set.IsRunning(handle));

        kind.release(source);  // the awaited task now finishes: its continuation must find nothing
        // One second per frame takes both clocks past the 0.5 second timers, so any timer left
        // behind would have fired.
        for (int i = 0; i < 3; ++i) Frame(1.0, 1.0);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(TaskScheduler::Main().HasPendingWork());
    }
}

TEST_F(RoutineTests, StoppedAfterItsTaskFinishedButBeforeTheFrameStepNeverResumes) {
    Log log;
    int alive = 0;
    TaskCompletionSource<int> source;
    RoutineSet set;
    set.Start(WaitOnTask(&log, &alive, &source));
    source.SetCompleted(1);  // the continuation is now queued on the scheduler
    // The stop falls between the completion and the step that would resume the routine. The queued
    // continuation must notice that the frame is gone and not resume it.
    set.StopAll();
    EXPECT_EQ(alive, 0);
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTests, DestroyingTheSetStopsItsRoutines) {
    for (const WaitKind& kind : WaitKinds()) {
        SCOPED_TRACE(kind.name);
        Log log;
        int alive = 0;
        TaskCompletionSource<int> source;
        {
            RoutineSet set;
            set.Start(kind.make(&log, &alive, &source));
            // A second routine of the same kind makes the destructor clear more than one entry.
            set.Start(kind.make(&log, &alive, &source));
        }
        EXPECT_EQ(alive, 0);
        kind.release(source);
        for (int i = 0; i < 3; ++i) Frame(1.0, 1.0);
        EXPECT_TRUE(log.empty());
    }
}

// Takes the victim's handle by pointer because the victim is started later. The handle is read
// only after the first wait, when the test has filled it in.
Routine StopsOthers(Log* log, RoutineSet* set, RoutineHandle* victim) {
    co_await Engine::NextFrame();
    log->push_back("stopper");
    set->Stop(*victim);
}

TEST_F(RoutineTests, RoutineStoppedByAnotherInTheSameFrameStepDoesNotResume) {
    Log log;
    int alive = 0;
    TaskCompletionSource<int> source;
    RoutineSet set;
    RoutineHandle victim;
    // The stopper has to be started first. Frame waits resume in the order they were registered,
    // so with the two starts swapped the victim would log "resumed" before it could be stopped.
    set.Start(StopsOthers(&log, &set, &victim));
    victim = set.Start(WaitOnFrame(&log, &alive, &source));  // due in the same step, after the stopper
    Frame();
    EXPECT_EQ(log, (Log{"stopper"}));
    EXPECT_EQ(alive, 0);
}

// A routine cannot have its frame destroyed while its own code is running in it. StopAll therefore
// only marks it, the body runs on, and the frame goes when the next co_await is reached.
Routine StopsItself(Log* log, int* alive, RoutineSet* set) {
    Probe probe(*alive);
    co_await Engine::NextFrame();
    log->push_back("before stop");
    set->Stop(RoutineHandle{});  // an invalid handle names nothing
    set->StopAll();
    log->push_back("after stop");
    co_await Engine::NextFrame();
    log->push_back("never");
}

TEST_F(RoutineTests, RoutineThatStopsItsOwnSetEndsAtItsNextWait) {
    Log log;
    int alive = 0;
    RoutineSet set;
    set.Start(StopsItself(&log, &alive, &set));
    Frame();
    EXPECT_EQ(log, (Log{"before stop", "after stop"}));
    EXPECT_EQ(alive, 0) << "destroyed at the wait after the stop";
    EXPECT_EQ(set.Count(), 0u);
    Frame();
    EXPECT_EQ(log, (Log{"before stop", "after stop"}));
    EXPECT_FALSE(TaskScheduler::Main().HasPendingWork());
}

// Calls StopAll while Start is still running the body, before the caller has a handle. The set
// must already know the routine at that point, and the handle returned later must not count as
// running.
Routine StopsAtStart(Log* log, int* alive, RoutineSet* set) {
    Probe probe(*alive);
    set->StopAll();
    log->push_back("ran on");
    co_await Engine::WaitForSeconds(1.0f);
    log->push_back("never");
}

TEST_F(RoutineTests, RoutineStoppedDuringItsFirstRunEndsAtItsFirstWait) {
    Log log;
    int alive = 0;
    RoutineSet set;
    RoutineHandle handle = set.Start(StopsAtStart(&log, &alive, &set));
    EXPECT_FALSE(set.IsRunning(handle));
    EXPECT_EQ(alive, 0);
    // Two seconds pass the one second timer, which would log "never" if the wait had been
    // registered.
    Frame(2.0, 2.0);
    EXPECT_EQ(log, (Log{"ran on"}));
}

// Has no wait after the stop, so the frame cannot be freed at a co_await. Reaching the end of the
// body has to free it.
Routine StopsThenEnds(Log* log, RoutineSet* set) {
    co_await Engine::NextFrame();
    set->StopAll();
    log->push_back("ended without another wait");
}

TEST_F(RoutineTests, RoutineStoppedWhileRunningThatThenEndsIsFreed) {
    Log log;
    RoutineSet set;
    Task<void> task = set.StartAsTask(StopsThenEnds(&log, &set));
    Frame();
    EXPECT_EQ(log, (Log{"ended without another wait"}));
    EXPECT_EQ(set.Count(), 0u);
    // The body did run to its end, but the stop came first and decides the outcome of the task.
    EXPECT_FALSE(task.IsCompleted()) << "a stopped routine's task never completes";
}

TEST_F(RoutineTests, StartAsTaskCompletesWhenTheRoutineEnds) {
    Log log;
    RoutineSet set;
    Task<void> task = set.StartAsTask(Steps(&log));
    Frame();
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(log, (Log{"1", "2", "3"}));
}

Routine EndsAtOnce(Log* log) {
    log->push_back("ran");
    // Without any co_await, this statement is what makes the function a coroutine.
    co_return;
}

TEST_F(RoutineTests, StartAsTaskOfARoutineWithoutWaitsIsCompletedAtOnce) {
    Log log;
    RoutineSet set;
    // The routine ends inside StartAsTask, so the task is already complete when it is returned.
    Task<void> task = set.StartAsTask(EndsAtOnce(&log));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(set.Count(), 0u);
}

TEST_F(RoutineTests, StartAsTaskFaultsWithTheRoutinesFailure) {
    RoutineSet set;
    Task<void> task = set.StartAsTask(FailsAfterAFrame());
    Frame();
    ASSERT_TRUE(task.IsFaulted());
    // Result rethrows the stored exception with its own type.
    EXPECT_THROW(task.Result(), std::runtime_error);
    EXPECT_TRUE(unhandled.empty()) << "the task carries the failure, so it is not reported as unhandled";
}

Task<void> AwaitRoutineTask(Task<void> task, Log* log) {
    co_await task;
    log->push_back("routine task done");
}

TEST_F(RoutineTests, StartAsTaskNeverCompletesWhenTheRoutineIsStopped) {
    for (const WaitKind& kind : WaitKinds()) {
        SCOPED_TRACE(kind.name);
        Log log;
        int alive = 0;
        TaskCompletionSource<int> source;
        RoutineSet set;
        Task<void> task = set.StartAsTask(kind.make(&log, &alive, &source));
        // Stands for code waiting on the routine's task. It would log an entry if the stop
        // completed the task by mistake.
        Task<void> awaiter = AwaitRoutineTask(task, &log);
        set.StopAll();
        kind.release(source);
        for (int i = 0; i < 3; ++i) Frame(1.0, 1.0);
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_FALSE(awaiter.IsCompleted());
        EXPECT_TRUE(log.empty());
        TaskScheduler::Main().Reset();  // frees the awaiter that now waits forever
    }
}

Routine AwaitsTaskChain(Log* log, Task<int> task) {
    const int value = co_await task;
    log->push_back("got " + std::to_string(value));
    co_await Engine::EndOfFrame();
    log->push_back("end of frame");
}

TEST_F(RoutineTests, RoutineAwaitingATaskResumesAtTheFrameStepAfterItFinishes) {
    Log log;
    TaskCompletionSource<int> source;
    RoutineSet set;
    set.Start(AwaitsTaskChain(&log, source.Task()));
    Frame();
    EXPECT_TRUE(log.empty());
    // Completing the source only queues the continuation. The routine does not resume inside
    // SetCompleted, so the log is still empty on the next line.
    source.SetCompleted(8);
    EXPECT_TRUE(log.empty());
    // One Frame covers both entries: the frame step resumes the task wait, and the end-of-frame
    // wait made there is served later in the same frame.
    Frame();
    EXPECT_EQ(log, (Log{"got 8", "end of frame"}));
}

TEST_F(RoutineTests, ResetStopsEveryRoutineAndFreesItsFrame) {
    int alive = 0;
    Log log;
    TaskCompletionSource<int> source;
    RoutineSet first;
    RoutineSet second;
    for (const WaitKind& kind : WaitKinds()) {
        // Each set gets six routines, and the nested kind counts twice, so alive reaches 14 over
        // the two sets. The single Reset has to bring it to 0 and empty both sets.
        first.Start(kind.make(&log, &alive, &source));
        second.Start(kind.make(&log, &alive, &source));
    }
    EXPECT_GT(alive, 0);
    TaskScheduler::Main().Reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(first.Count(), 0u);
    EXPECT_EQ(second.Count(), 0u);
    EXPECT_FALSE(TaskScheduler::Main().HasPendingWork());
    // Completing the source after the reset must find no continuation to queue.
    source.SetCompleted(1);
    Frame();
    EXPECT_TRUE(log.empty());
}

}  // namespace
