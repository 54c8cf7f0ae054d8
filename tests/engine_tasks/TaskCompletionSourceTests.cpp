// TaskCompletionSource: exactly-once finishing, the Set/TrySet forms, aggregated failures,
// cancellation, and finishing from other threads.
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"
#include "tests/engine_tasks/TaskTestSupport.h"

namespace {

using Engine::AggregateException;
using Engine::CancellationTokenSource;
using Engine::Task;
using Engine::TaskCompletionSource;
using Engine::TaskScheduler;
using Engine::TaskStatus;

// Finishes sources in each supported way and reads the outcome back through the source's task,
// directly or through a coroutine that awaits it. A finish made on the test's own thread shows in
// the task's status at once, while an awaiter resumes only when RunFrameContinuations is called. A
// finish made on another thread takes the signal immediately but reaches the task in that same
// frame step. So tests with awaiters or worker threads must run the step before they check
// results. The fixture resets the shared main scheduler around each test, which keeps queued work
// from leaking into the next one.
class TaskCompletionSourceTests : public TaskTests::SchedulerTest {};

// Each call creates a new exception object. Two pointers with the same text therefore compare
// unequal, which the exactly-once test relies on.
std::exception_ptr Error(const std::string& text) { return std::make_exception_ptr(std::runtime_error(text)); }

// One way of finishing a source: the throwing form and the Try form.
struct Finisher {
    const char* name;
    std::function<void(TaskCompletionSource<bool>&)> set;
    std::function<bool(TaskCompletionSource<bool>&)> trySet;
    // Status expected once this finisher has won, the same for both forms.
    TaskStatus status;
};

// The table covers a true and a false value, one error and a list of two, and cancellation with
// and without a token. The token comes from a source that was never canceled, so the Canceled
// status does not depend on the token's own state.
std::vector<Finisher> Finishers() {
    return {
        {"completed", [](auto& s) { s.SetCompleted(true); }, [](auto& s) { return s.TrySetCompleted(true); },
         TaskStatus::RanToCompletion},
        {"result", [](auto& s) { s.SetResult(false); }, [](auto& s) { return s.TrySetResult(false); },
         TaskStatus::RanToCompletion},
        {"exception", [](auto& s) { s.SetException(Error("one")); },
         [](auto& s) { return s.TrySetException(Error("one")); }, TaskStatus::Faulted},
        {"exceptions", [](auto& s) { s.SetException({Error("a"), Error("b")}); },
         [](auto& s) { return s.TrySetException({Error("a"), Error("b")}); }, TaskStatus::Faulted},
        {"canceled", [](auto& s) { s.SetCanceled(); }, [](auto& s) { return s.TrySetCanceled(); },
         TaskStatus::Canceled},
        {"canceled with token", [](auto& s) { s.SetCanceled(CancellationTokenSource().Token()); },
         [](auto& s) { return s.TrySetCanceled(CancellationTokenSource().Token()); }, TaskStatus::Canceled},
    };
}

TEST_F(TaskCompletionSourceTests, FinishesExactlyOnceWhicheverWayComesFirst) {
    const auto finishers = Finishers();
    // Six finishers, two forms of the first call and six second finishers make 72 pairs, including
    // each finisher followed by itself.
    for (const Finisher& first : finishers) {
        for (bool firstWithTry : {false, true}) {
            for (const Finisher& second : finishers) {
                SCOPED_TRACE(std::string(first.name) + (firstWithTry ? " (try)" : "") + " then " + second.name);
                TaskCompletionSource<bool> source;
                EXPECT_EQ(source.Task().Status(), TaskStatus::Running);
                if (firstWithTry)
                    EXPECT_TRUE(first.trySet(source));
                else
                    first.set(source);
                EXPECT_EQ(source.Task().Status(), first.status);
                // Kept for comparison by identity. If a second SetException overwrote the first,
                // the status would still be Faulted, but the pointer would differ.
                const std::exception_ptr errorBefore = source.Task().Exception();

                // Both forms are tried on the finished source: the throwing form reports the
                // refusal as logic_error, the Try form as false.
                EXPECT_THROW(second.set(source), std::logic_error);
                EXPECT_FALSE(second.trySet(source));
                EXPECT_EQ(source.Task().Status(), first.status) << "a refused second finish changes nothing";
                EXPECT_EQ(source.Task().Exception(), errorBefore);
            }
        }
    }
}

TEST_F(TaskCompletionSourceTests, TaskAndLowerCaseTaskAreTheSameTask) {
    TaskCompletionSource<bool> source;
    EXPECT_TRUE(source.Task() == source.task());
    source.SetCompleted(true);
    EXPECT_TRUE(source.task().Result());
    TaskCompletionSource<bool> copy = source;
    EXPECT_FALSE(copy.TrySetCompleted(false)) << "copies share one signal";
}

TEST_F(TaskCompletionSourceTests, SeveralExceptionsAreAggregatedInOrder) {
    TaskCompletionSource<int> source;
    source.SetException({Error("first"), Error("second"), Error("third")});
    ASSERT_TRUE(source.Task().IsFaulted());
    try {
        source.Task().Result();
        // Result() must throw before this line. Without the explicit failure, a call that returned
        // normally would let the test pass unnoticed.
        ADD_FAILURE() << "expected AggregateException";
    } catch (const AggregateException& aggregate) {
        std::vector<std::string> messages;
        for (const auto& inner : aggregate.InnerExceptions()) {
            try {
                // An exception_ptr can only be read by rethrowing it. An inner exception of
                // another type would escape the inner catch and fail the test.
                std::rethrow_exception(inner);
            } catch (const std::runtime_error& e) {
                messages.push_back(e.what());
            }
        }
        EXPECT_EQ(messages, (std::vector<std::string>{"first", "second", "third"}));
    }
}

TEST_F(TaskCompletionSourceTests, SingleExceptionIsRethrownAsItself) {
    TaskCompletionSource<int> source;
    source.SetException(std::make_exception_ptr(std::out_of_range("range")));
    // A lone exception keeps its own type, so callers can catch it directly. AggregateException
    // appears in the test above, where the list holds several.
    EXPECT_THROW(source.Task().Result(), std::out_of_range);
}

TEST_F(TaskCompletionSourceTests, InvalidExceptionArgumentsAreRefusedWithoutFinishing) {
    TaskCompletionSource<int> source;
    EXPECT_THROW(source.SetException(std::exception_ptr{}), std::invalid_argument);
    EXPECT_THROW(source.TrySetException(std::vector<std::exception_ptr>{}), std::invalid_argument);
    // One null entry refuses the whole list, even though the entry before it is valid.
    EXPECT_THROW(source.SetException({Error("x"), std::exception_ptr{}}), std::invalid_argument);
    EXPECT_FALSE(source.Task().IsCompleted());
    // This success proves that none of the refused calls took the signal; a status check alone
    // would not show that.
    EXPECT_TRUE(source.TrySetCompleted(1));
}

// Maps the three outcomes to text. co_await rethrows a failure or cancellation inside the try
// block, so the returned task itself completes normally with a string in each of the tested cases.
Task<std::string> AwaitAndDescribe(Task<bool> task) {
    try {
        const bool value = co_await task;
        co_return value ? "true" : "false";
    } catch (const Engine::TaskCanceledException&) {
        co_return "canceled";
    } catch (const std::runtime_error& e) {
        co_return std::string("error ") + e.what();
    }
}

TEST_F(TaskCompletionSourceTests, AwaiterSeesValueFailureOrCancellation) {
    struct Case {
        std::function<void(TaskCompletionSource<bool>&)> finish;
        std::string expected;
    };
    const Case cases[] = {
        {[](auto& s) { s.SetCompleted(true); }, "true"},
        {[](auto& s) { s.SetException(Error("bad")); }, "error bad"},
        {[](auto& s) { s.SetCanceled(); }, "canceled"},
    };
    for (const Case& c : cases) {
        TaskCompletionSource<bool> source;
        // Called before the finish, so the coroutine really suspends on a running task. The finish
        // then queues its resume, and the frame step below carries it out.
        Task<std::string> described = AwaitAndDescribe(source.Task());
        c.finish(source);
        TaskScheduler::Main().RunFrameContinuations();
        // ASSERT is needed because Result() on a task that is still running throws.
        ASSERT_TRUE(described.IsCompleted());
        EXPECT_EQ(described.Result(), c.expected);
    }
}

TEST_F(TaskCompletionSourceTests, CanceledWithATokenKeepsTheToken) {
    CancellationTokenSource cts;
    cts.Cancel();
    TaskCompletionSource<bool> source;
    // The exception must carry this very token, so that a catcher can tell which source asked for
    // the cancellation.
    source.SetCanceled(cts.Token());
    try {
        source.Task().Result();
        ADD_FAILURE() << "expected TaskCanceledException";
    } catch (const Engine::TaskCanceledException& e) {
        EXPECT_EQ(e.Token(), cts.Token());
        EXPECT_TRUE(e.Token().IsCancellationRequested());
    }
}

TEST_F(TaskCompletionSourceTests, VoidSourceCompletesWithoutAValue) {
    TaskCompletionSource<void> source;
    source.SetCompleted();
    EXPECT_TRUE(source.Task().IsCompletedSuccessfully());
    EXPECT_NO_THROW(source.Task().Result());
    // SetResult and SetCompleted share the one signal, so either is refused after the other.
    EXPECT_THROW(source.SetResult(), std::logic_error);
    EXPECT_FALSE(source.TrySetCompleted());
}

// Filled in by RecordResume through a raw pointer, so an instance has to outlive the coroutine
// that writes to it.
struct Resumed {
    std::thread::id thread;
    int value = 0;
    bool done = false;
};

// The fields are written only when co_await returns a value. If the awaited task failed or was
// canceled, the exception leaves the body and done stays false.
Task<void> RecordResume(Task<int> task, Resumed* out) {
    out->value = co_await task;
    out->thread = std::this_thread::get_id();
    out->done = true;
}

TEST_F(TaskCompletionSourceTests, CompletedFromAnotherThreadResumesOnTheMainThreadAtTheFrameStep) {
    TaskCompletionSource<int> source;
    Resumed resumed;
    Task<void> awaiter = RecordResume(source.Task(), &resumed);

    std::thread::id workerId;
    bool workerWon = false;
    // The worker gets its own copy of the source, which shares the signal with the original. The
    // two locals are captured by reference, which works because the thread is joined before they
    // are read or go out of scope.
    std::thread worker([source, &workerId, &workerWon]() mutable {
        workerId = std::this_thread::get_id();
        workerWon = source.TrySetCompleted(9);
    });
    worker.join();
    ASSERT_TRUE(workerWon);

    EXPECT_FALSE(resumed.done) << "nothing resumes until the main thread runs the frame step";
    // This differs from a finish on the main thread, after which IsCompleted is true at once.
    EXPECT_FALSE(source.Task().IsCompleted()) << "the finish is still queued for the main thread";
    EXPECT_FALSE(source.TrySetCompleted(10)) << "but the signal is already taken";
    EXPECT_TRUE(TaskScheduler::Main().HasPendingWork());
    // The end-of-frame step must not deliver the finish; that belongs to the frame step alone.
    TaskScheduler::Main().RunEndOfFrameContinuations();
    EXPECT_FALSE(resumed.done);

    TaskScheduler::Main().RunFrameContinuations();
    ASSERT_TRUE(resumed.done);
    // 9 rather than 10 shows that the refused call left no trace.
    EXPECT_EQ(resumed.value, 9);
    EXPECT_EQ(resumed.thread, std::this_thread::get_id());
    EXPECT_NE(resumed.thread, workerId);
    EXPECT_TRUE(awaiter.IsCompletedSuccessfully());
}

// With six threads, t % 3 gives two threads each for completing, failing and canceling. Many
// rounds are run because a single one might never hit a real overlap.
TEST_F(TaskCompletionSourceTests, RacingFinishersOnManyThreadsHaveExactlyOneWinner) {
    constexpr int kRounds = 200;
    constexpr int kThreads = 6;
    for (int round = 0; round < kRounds; ++round) {
        TaskCompletionSource<int> source;
        Resumed resumed;
        Task<void> awaiter = RecordResume(source.Task(), &resumed);
        std::atomic<int> winners{0};
        std::atomic<int> go{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([source, t, &winners, &go]() mutable {
                // The threads spin here until all have been created, so that they compete with
                // each other instead of finishing in creation order.
                while (go.load() == 0) {
                }
                bool won = false;
                switch (t % 3) {
                    case 0: won = source.TrySetCompleted(t); break;
                    case 1: won = source.TrySetException(Error("thread")); break;
                    case 2: won = source.TrySetCanceled(); break;
                }
                if (won) winners.fetch_add(1);
            });
        }
        go.store(1);
        for (auto& thread : threads) thread.join();
        ASSERT_EQ(winners.load(), 1) << "round " << round;
        // The winner finished on a worker thread, so its outcome reaches the task and the awaiter
        // in this step.
        TaskScheduler::Main().RunFrameContinuations();
        ASSERT_TRUE(source.Task().IsCompleted());
        // Checks only completion, because the awaiter itself ends faulted or canceled when one of
        // those threads wins.
        ASSERT_TRUE(awaiter.IsCompleted()) << "the awaiter resumed whichever way the race went";
    }
}

}  // namespace
