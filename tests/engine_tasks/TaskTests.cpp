// Task<T>: eager start, results, failures through co_await chains, cancellation, several awaiters,
// continuations that run from the frame step only.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"
#include "tests/engine_tasks/TaskTestSupport.h"

namespace {

using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;
using Engine::TaskStatus;
using Log = std::vector<std::string>;

// Runs small coroutines and checks when their bodies execute, what their tasks report and when
// their frames disappear. A body runs inside the call up to its first wait on unfinished work;
// from there it moves on only when a test drives the scheduler, through RunFrameContinuations or
// the fixture's Frame(). Most coroutines write to a log owned by the test, so the order of entries
// shows what ran inline and what ran from the step. The logs and counters are passed as raw
// pointers and must outlive the coroutines that use them.
class TaskTests : public ::TaskTests::SchedulerTest {};

Task<int> Immediate(Log* log, int value) {
    log->push_back("body");
    co_return value;
}

TEST_F(TaskTests, TaskStartsAtOnceAndFinishesSynchronouslyWithoutAWait) {
    Log log;
    Task<int> task = Immediate(&log, 7);
    EXPECT_EQ(log, (Log{"body"}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_FALSE(TaskScheduler::Main().HasPendingWork());
}

// "before" is logged during the call and "after" once the awaited value is there, so the log shows
// whether the coroutine suspended in between.
Task<int> AwaitPlus(Log* log, Task<int> inner, int add) {
    log->push_back("before");
    const int value = co_await inner;
    log->push_back("after " + std::to_string(value));
    co_return value + add;
}

TEST_F(TaskTests, ContinuationRunsFromTheFrameStepNotInsideTheCompleter) {
    Log log;
    TaskCompletionSource<int> source;
    Task<int> task = AwaitPlus(&log, source.Task(), 1);
    EXPECT_EQ(log, (Log{"before"}));
    EXPECT_FALSE(task.IsCompleted());

    source.SetCompleted(41);
    EXPECT_EQ(log, (Log{"before"})) << "completing must not resume the awaiter inline";
    // The source's own task is finished at once on this thread; only the resuming of its awaiter
    // is put off.
    EXPECT_TRUE(source.Task().IsCompleted());
    EXPECT_TRUE(TaskScheduler::Main().HasPendingWork());

    TaskScheduler::Main().RunEndOfFrameContinuations();
    EXPECT_EQ(log, (Log{"before"})) << "task continuations belong to step 4";
    TaskScheduler::Main().RunFrameContinuations();
    EXPECT_EQ(log, (Log{"before", "after 41"}));
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTests, AwaitingAFinishedTaskDoesNotSuspend) {
    Log log;
    // No step is run in this test, so "after 2" can only have been logged inside the call itself.
    Task<int> task = AwaitPlus(&log, Task<int>::FromResult(2), 3);
    EXPECT_EQ(log, (Log{"before", "after 2"}));
    EXPECT_EQ(task.Result(), 5);
}

TEST_F(TaskTests, ChainOfAwaitingTasksFinishesWithinOneFrameStep) {
    Log log;
    TaskCompletionSource<int> source;
    Task<int> level1 = AwaitPlus(&log, source.Task(), 1);
    Task<int> level2 = AwaitPlus(&log, level1, 10);
    Task<int> level3 = AwaitPlus(&log, level2, 100);
    source.SetCompleted(0);
    // The values build up as 0 + 1 = 1, 1 + 10 = 11 and 11 + 100 = 111. Each level becomes ready
    // only when the one below finishes, so this single call must also run continuations queued
    // while it is working.
    TaskScheduler::Main().RunFrameContinuations();
    ASSERT_TRUE(level3.IsCompleted());
    EXPECT_EQ(level3.Result(), 111);
}

// The name is taken by value because the coroutine outlives the call. A reference would point to a
// string temporary that is gone by the time the body resumes.
Task<void> Append(Log* log, Task<int> task, std::string name) {
    const int value = co_await task;
    log->push_back(name + "=" + std::to_string(value));
}

TEST_F(TaskTests, TaskAwaitedByTwoAwaitersResumesBothWithTheSameValue) {
    Log log;
    TaskCompletionSource<int> source;
    Task<void> first = Append(&log, source.Task(), "first");
    Task<void> second = Append(&log, source.Task(), "second");
    source.SetCompleted(5);
    TaskScheduler::Main().RunFrameContinuations();
    // The awaiters resume in the order in which they began to wait.
    EXPECT_EQ(log, (Log{"first=5", "second=5"}));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // The value stays readable for anyone holding the task afterwards.
    EXPECT_EQ(source.Task().Result(), 5);
}

// A distinct type, so the tests can tell that the original exception arrives and not a wrapper or
// a plain runtime_error.
struct Boom : std::runtime_error {
    Boom() : std::runtime_error("boom") {}
};

// The argument decides when the throw happens: during the call if the task is already finished,
// otherwise from a later frame step.
Task<int> Throws(Task<void> wait) {
    co_await wait;
    throw Boom();
}

Task<int> Middle(Task<void> wait) {
    const int value = co_await Throws(wait);
    co_return value + 1;  // never reached
}

// Catches and rethrows, which shows that the exception can be handled inside a waiting coroutine
// and still fault its task afterwards.
Task<std::string> Outer(Task<void> wait, Log* log) {
    try {
        co_await Middle(wait);
        log->push_back("no exception");
    } catch (const Boom&) {
        log->push_back("caught boom");
        throw;
    }
    co_return "unreachable";
}

TEST_F(TaskTests, ExceptionTravelsThroughACoAwaitChain) {
    Log log;
    TaskCompletionSource<void> gate;
    Task<std::string> outer = Outer(gate.Task(), &log);
    EXPECT_FALSE(outer.IsCompleted());
    gate.SetCompleted();
    // One step resumes Throws and then carries the exception through Middle into Outer.
    TaskScheduler::Main().RunFrameContinuations();

    EXPECT_EQ(log, (Log{"caught boom"}));
    ASSERT_TRUE(outer.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(outer.Exception()), Boom);
    EXPECT_THROW(outer.Result(), Boom);
}

TEST_F(TaskTests, ExceptionBeforeTheFirstWaitFaultsTheReturnedTask) {
    // The throw happens while Throws is still being called, yet it ends up in the returned task,
    // so the caller needs no try block around the call.
    Task<int> task = Throws(Task<void>::CompletedTask());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Boom);
}

Task<int> CancelsItself() {
    // Suspends first, so that the test can attach an awaiter while the task is still running.
    co_await Engine::NextFrame();
    Engine::CancellationTokenSource source;
    source.Cancel();
    // Throws because the source was just canceled. The exception leaves the body, and the task
    // ends as canceled instead of faulted.
    source.Token().ThrowIfCancellationRequested();
    co_return 1;
}

Task<void> AwaitCanceled(Task<int> task, Log* log) {
    try {
        co_await task;
    } catch (const Engine::TaskCanceledException&) {
        log->push_back("canceled");
    }
}

TEST_F(TaskTests, CancellationExceptionCancelsTheTaskAndAwaitersSeeTaskCanceled) {
    Log log;
    Task<int> task = CancelsItself();
    Task<void> awaiter = AwaitCanceled(task, &log);
    Frame();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(task.Exception()) << "a canceled task carries no fault";
    EXPECT_THROW(task.Result(), Engine::TaskCanceledException);
    // The log is read only after a second frame, so the test does not fix which of the two frames
    // resumes the awaiter.
    Frame();
    EXPECT_EQ(log, (Log{"canceled"}));
    EXPECT_TRUE(awaiter.IsCompletedSuccessfully());
}

TEST_F(TaskTests, ResultOfARunningOrEmptyTaskThrowsInsteadOfBlocking) {
    TaskCompletionSource<int> source;
    // Waiting here could never end, because the thread that would wait is also the one that has to
    // finish the source.
    EXPECT_THROW(source.Task().Result(), std::logic_error);
    EXPECT_EQ(source.Task().Status(), TaskStatus::Running);
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    // An empty task reports not completed, so a loop that waits for IsCompleted on it would never
    // stop.
    EXPECT_FALSE(empty.IsCompleted());
    EXPECT_THROW(empty.Result(), std::logic_error);
}

Task<void> AwaitEmpty(Log* log) {
    try {
        // The error is raised at the co_await, inside the try block, so the coroutine can handle
        // it and finish normally.
        co_await Task<int>();
    } catch (const std::logic_error&) {
        log->push_back("logic_error");
    }
}

TEST_F(TaskTests, AwaitingAnEmptyTaskThrowsInTheAwaiter) {
    Log log;
    Task<void> task = AwaitEmpty(&log);
    EXPECT_EQ(log, (Log{"logic_error"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskTests, FactoriesMakeFinishedTasks) {
    EXPECT_EQ(Task<std::string>::FromResult("x").Result(), "x");
    EXPECT_TRUE(Task<void>::CompletedTask().IsCompletedSuccessfully());
    Task<int> faulted = Task<int>::FromException(std::make_exception_ptr(Boom()));
    EXPECT_TRUE(faulted.IsFaulted());
    EXPECT_THROW(faulted.Result(), Boom);
    Engine::CancellationTokenSource cts;
    // The token's source was never canceled; the factory makes a canceled task regardless and
    // keeps the token for the exception.
    Task<int> canceled = Task<int>::FromCanceled(cts.Token());
    EXPECT_TRUE(canceled.IsCanceled());
    try {
        canceled.Result();
        ADD_FAILURE() << "expected TaskCanceledException";
    } catch (const Engine::TaskCanceledException& e) {
        EXPECT_EQ(e.Token(), cts.Token());
    }
    EXPECT_THROW(Task<int>::FromException(nullptr), std::invalid_argument);
}

Task<void> DelayThenLog(Log* log) {
    co_await Engine::Delay(250);
    log->push_back("delayed");
}

TEST_F(TaskTests, DelayRunsOnRealTime) {
    Log log;
    Task<void> task = DelayThenLog(&log);
    // The delay is 250 ms. The real clock stands at 0.2 s here, which is too early, and at 0.4 s
    // after the next frame. The scaled clock stays at zero throughout, so game time cannot be what
    // ends the delay.
    Frame(0.0, 0.2);
    EXPECT_TRUE(log.empty());
    Frame(0.0, 0.2);  // real clock at 0.4: the inner delay ends, the awaiter resumes in the same step
    EXPECT_EQ(log, (Log{"delayed"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// The probe lives in the coroutine frame, so the counter drops when the body ends or when a
// suspended frame is destroyed.
Task<void> HoldsProbe(int* alive, Task<void> wait) {
    ::TaskTests::Probe probe(*alive);
    co_await wait;
}

TEST_F(TaskTests, FinishedTaskFramesAreFreedAndTheStateOutlivesThem) {
    int alive = 0;
    Task<void> handle;
    {
        TaskCompletionSource<void> gate;
        handle = HoldsProbe(&alive, gate.Task());
        EXPECT_EQ(alive, 1);
        // The gate goes out of scope with the resume still queued, so the later step must work
        // without the source object.
        gate.SetCompleted();
    }
    EXPECT_EQ(alive, 1) << "the frame waits for the frame step";
    TaskScheduler::Main().RunFrameContinuations();
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(handle.IsCompletedSuccessfully());
}

TEST_F(TaskTests, ResetDestroysSuspendedTaskFramesAndTheirTasksStayRunning) {
    int alive = 0;
    TaskCompletionSource<void> never;
    Task<void> waiting = HoldsProbe(&alive, never.Task());
    // The lambda object dies at the end of this statement while its coroutine is still suspended.
    // It must stay without captures, since a resumed body would read them from the dead object.
    Task<void> onFrame = HoldsProbe(&alive, [] () -> Task<void> { co_await Engine::NextFrame(); }());
    Task<void> onTimer = HoldsProbe(&alive, [] () -> Task<void> { co_await Engine::WaitForSeconds(100.0f); }());
    Task<void> onEnd = HoldsProbe(&alive, [] () -> Task<void> { co_await Engine::EndOfFrame(); }());
    // One frame waits on a source, and the others on tasks held up by the next frame, a timer and
    // the end of the frame, so Reset has to clear each kind of wait.
    EXPECT_EQ(alive, 4);

    TaskScheduler::Main().Reset();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(TaskScheduler::Main().HasPendingWork());
    // The handles remain usable but their tasks can no longer finish, so code that polls them
    // across a Reset would wait forever.
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_FALSE(onFrame.IsCompleted());

    // Completing what a destroyed frame waited for touches nothing.
    never.SetCompleted();
    // Runs both the frame and the end-of-frame step, so a leftover entry for a destroyed frame
    // would be resumed here and show up.
    Frame();
    EXPECT_FALSE(waiting.IsCompleted());
}

}  // namespace
