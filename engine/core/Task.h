#pragma once
// Task<T>: the result of an asynchronous operation on the main thread, and the coroutine type that
// produces one.
//
// A coroutine returning Task<T> starts at once and runs until its first wait. `co_await task`
// suspends until the task finishes and then resumes the awaiter from the frame loop's continuation
// step (never inline inside whatever completed the task), returning the result or rethrowing the
// failure; a canceled task throws TaskCanceledException. The state is shared: Task handles are cheap
// to copy, and the state lives until the producer and every awaiter are done with it. The coroutine
// frame of a task owns itself and is freed when the body ends (or by TaskScheduler::Reset).
//
// All of this is main-thread only, except finishing a task through TaskCompletionSource, which any
// thread may do. Note that a lambda coroutine's captures live in the lambda object, not in the frame:
// pass what the body needs as parameters.
//
// Compiler hazard (g++ 12.2): a co_await written directly in the condition of an if, while, do-while
// or switch (`if (co_await task)`) is miscompiled and crashes when the coroutine resumes. Await into a
// local first (`const bool ok = co_await task; if (ok) ...`); `if (bool ok = co_await task)` and
// co_await in an ordinary expression or initializer are fine.
#include <atomic>
#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/TaskScheduler.h"

namespace Engine {

/// Thrown by awaiting (or reading the result of) a canceled task.
class TaskCanceledException : public OperationCanceledException {
public:
    /// An exception with no token.
    TaskCanceledException() : OperationCanceledException("A task was canceled.") {}
    /// An exception tied to the token the task was canceled with.
    explicit TaskCanceledException(CancellationToken token)
        : OperationCanceledException(std::move(token), "A task was canceled.") {}
};

/// Several failures carried as one; a task failed with several exceptions throws this.
class AggregateException : public std::runtime_error {
public:
    /// Wraps the given exceptions, in order.
    explicit AggregateException(std::vector<std::exception_ptr> inner)
        : std::runtime_error("One or more errors occurred."), m_inner(std::move(inner)) {}
    /// The wrapped exceptions, in the order given.
    const std::vector<std::exception_ptr>& InnerExceptions() const noexcept { return m_inner; }

private:
    std::vector<std::exception_ptr> m_inner;
};

/// Where a task stands.
enum class TaskStatus : std::int32_t { Running = 0, RanToCompletion = 1, Faulted = 2, Canceled = 3 };

template <typename T = void>
class Task;

namespace detail {

/// The shared state of a task, without its value.
///
/// Finishing is exactly-once and thread-safe: a finisher first claims the state with one atomic
/// compare-and-swap (Pending -> Claimed; a losing Try* returns false), then writes the outcome, which
/// nobody else touches any more, then publishes it. On the main thread publishing marks the state
/// Finished and hands the awaiters to the scheduler's ready list at once; on any other thread it posts
/// that step to the main-thread queue, so the awaiter list is only ever touched on the main thread
/// and no second lock is needed. Until the posted step runs, the main thread still sees the task as
/// running (and a competing Try* already fails).
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    /// A running task.
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    /// True once the outcome is published (always false before, on any thread).
    bool IsFinished() const noexcept { return m_phase.load(std::memory_order_acquire) == kFinished; }
    /// The published outcome, or Running.
    TaskStatus Status() const noexcept { return IsFinished() ? m_status : TaskStatus::Running; }
    /// The failure of a faulted task (the cancellation exception of a canceled one), else null.
    std::exception_ptr Error() const noexcept { return IsFinished() ? m_error : nullptr; }
    /// Adds a suspended awaiter; main thread, and only while not finished.
    void AddAwaiter(WaitNode& node) noexcept { m_awaiters.PushBack(node); }

    /// Fails the task with `error`; false when it was already finished or claimed.
    bool TrySetException(std::exception_ptr error) {
        if (!TryClaim()) return false;
        m_error = std::move(error);
        Publish(TaskStatus::Faulted);
        return true;
    }
    /// Cancels the task, remembering `token`; false when it was already finished or claimed.
    bool TrySetCanceled(CancellationToken token) {
        if (!TryClaim()) return false;
        m_error = std::make_exception_ptr(TaskCanceledException(std::move(token)));
        Publish(TaskStatus::Canceled);
        return true;
    }
    /// Throws unless the task ran to completion: logic_error while running, the failure when faulted,
    /// TaskCanceledException when canceled.
    void ThrowIfNotSucceeded() const {
        switch (Status()) {
            case TaskStatus::RanToCompletion: return;
            case TaskStatus::Running: throw std::logic_error("Task: the result was read before the task finished");
            case TaskStatus::Faulted:
            case TaskStatus::Canceled: std::rethrow_exception(m_error);
        }
    }

protected:
    /// Wins the right to finish the task; true once only.
    bool TryClaim() noexcept {
        std::uint8_t expected = kPending;
        return m_phase.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel);
    }
    /// Fails a task this caller has already claimed.
    void FailClaimed(std::exception_ptr error) {
        m_error = std::move(error);
        Publish(TaskStatus::Faulted);
    }
    /// Publishes the outcome written after a successful claim (see the class comment).
    void Publish(TaskStatus status) {
        m_status = status;
        TaskScheduler& scheduler = TaskScheduler::Main();
        if (scheduler.IsMainThread()) {
            Finish(scheduler);
        } else {
            scheduler.Post([self = shared_from_this()] { self->Finish(TaskScheduler::Main()); });
        }
    }

private:
    static constexpr std::uint8_t kPending = 0, kClaimed = 1, kFinished = 2;

    void Finish(TaskScheduler& scheduler) noexcept {
        m_phase.store(kFinished, std::memory_order_release);
        scheduler.AddReady(m_awaiters);
    }

    std::atomic<std::uint8_t> m_phase{kPending};
    TaskStatus m_status = TaskStatus::Running;
    std::exception_ptr m_error;
    WaitList m_awaiters;  // main thread only
};

/// The shared state of a Task<T>, with room for its value.
template <typename T>
class TaskState final : public TaskStateBase {
public:
    /// What is stored: T, or nothing for Task<void>.
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    /// Completes the task with a value built from `args`; false when already finished or claimed.
    /// If building the value throws, the task fails with that exception and it propagates.
    template <typename... Args>
    bool TrySetResult(Args&&... args) {
        if (!TryClaim()) return false;
        try {
            m_value.emplace(std::forward<Args>(args)...);
        } catch (...) {
            FailClaimed(std::current_exception());
            throw;
        }
        Publish(TaskStatus::RanToCompletion);
        return true;
    }
    /// The value of a task that ran to completion; otherwise throws as ThrowIfNotSucceeded.
    const Stored& Value() const {
        ThrowIfNotSucceeded();
        return *m_value;
    }

private:
    std::optional<Stored> m_value;
};

/// Awaits a task: suspends until it finishes, then returns its value or rethrows its failure.
template <typename T>
class TaskAwaiter {
public:
    /// Awaits `state` (must not be null).
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) noexcept : m_state(std::move(state)) {}
    /// Ready without suspending when the task already finished.
    bool await_ready() const {
        if (!m_state) throw std::logic_error("Task: awaiting an empty task");
        return m_state->IsFinished();
    }
    /// Waits in the task's awaiter list.
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        m_node.handle = handle;
        m_state->AddAwaiter(m_node);
    }
    /// The value (a copy: several awaiters may read it), or the failure rethrown.
    T await_resume() const {
        if constexpr (std::is_void_v<T>)
            m_state->ThrowIfNotSucceeded();
        else
            return m_state->Value();
    }

private:
    std::shared_ptr<TaskState<T>> m_state;  // declared first: the node unlinks before the state can go
    WaitNode m_node;
};

/// The promise of a task coroutine: eager start, outcome into the shared state, self-owned frame.
template <typename T>
class TaskPromiseBase : public OwnedFrame {
public:
    /// Creates the shared state the caller's Task will hold.
    TaskPromiseBase() : m_state(std::make_shared<TaskState<T>>()) {}
    /// Starts at once.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    /// The frame frees itself when the body ends; the outcome is already in the state.
    std::suspend_never final_suspend() const noexcept { return {}; }
    /// A cancellation exception cancels the task; any other exception faults it.
    void unhandled_exception() noexcept {
        try {
            throw;
        } catch (const OperationCanceledException& canceled) {
            m_state->TrySetCanceled(canceled.Token());
        } catch (...) {
            m_state->TrySetException(std::current_exception());
        }
    }
    /// Reset destroys the suspended frame; the task stays unfinished.
    void DropFrame() noexcept override { m_self.destroy(); }

protected:
    Task<T> MakeTask(std::coroutine_handle<> self) noexcept;
    std::shared_ptr<TaskState<T>> m_state;
    std::coroutine_handle<> m_self;
};

/// Promise of a Task<T> coroutine with a value.
template <typename T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    /// The task handle handed to the caller.
    Task<T> get_return_object() noexcept {
        return this->MakeTask(std::coroutine_handle<TaskPromise>::from_promise(*this));
    }
    /// `co_return value;`
    void return_value(T value) { this->m_state->TrySetResult(std::move(value)); }
};

/// Promise of a Task<void> coroutine.
template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    /// The task handle handed to the caller.
    Task<void> get_return_object() noexcept;
    /// `co_return;` or the end of the body.
    void return_void() { m_state->TrySetResult(); }
};

}  // namespace detail

/// A handle on a task's shared state; see the file comment.
template <typename T>
class Task {
public:
    /// The coroutine promise, so that functions returning Task<T> can be coroutines.
    using promise_type = detail::TaskPromise<T>;
    /// The result type.
    using ValueType = T;

    /// An empty handle (no task behind it).
    Task() noexcept = default;
    /// A handle on `state`.
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) noexcept : m_state(std::move(state)) {}

    /// True when a task stands behind this handle.
    bool IsValid() const noexcept { return m_state != nullptr; }
    /// Where the task stands (Running for an empty handle).
    TaskStatus Status() const noexcept { return m_state ? m_state->Status() : TaskStatus::Running; }
    /// True once it ran to completion, faulted or was canceled.
    bool IsCompleted() const noexcept { return m_state && m_state->IsFinished(); }
    /// True once it ran to completion.
    bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::RanToCompletion; }
    /// True once it failed with an exception.
    bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
    /// True once it was canceled.
    bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }
    /// The failure of a faulted task (an AggregateException for several), else null.
    std::exception_ptr Exception() const noexcept {
        return IsFaulted() ? m_state->Error() : std::exception_ptr{};
    }
    /// The value of a task that ran to completion (nothing for Task<void>); rethrows a failure, throws
    /// TaskCanceledException when canceled and logic_error while it still runs (nothing blocks).
    decltype(auto) Result() const {
        if (!m_state) throw std::logic_error("Task: reading the result of an empty task");
        if constexpr (std::is_void_v<T>)
            m_state->ThrowIfNotSucceeded();
        else
            return (m_state->Value());
    }
    /// `co_await task`.
    detail::TaskAwaiter<T> operator co_await() const noexcept { return detail::TaskAwaiter<T>(m_state); }

    /// A task that already ran to completion with `value`.
    template <typename U>
        requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
    static Task FromResult(U&& value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult(std::forward<U>(value));
        return Task(std::move(state));
    }
    /// A Task<void> that already ran to completion.
    static Task CompletedTask()
        requires std::is_void_v<T>
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    /// A task that already failed with `error`.
    static Task FromException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("Task::FromException: null exception");
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    /// A task that is already canceled.
    static Task FromCanceled(CancellationToken token = {}) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetCanceled(std::move(token));
        return Task(std::move(state));
    }

    /// Handles are equal when they share one task.
    friend bool operator==(const Task& a, const Task& b) noexcept { return a.m_state == b.m_state; }

private:
    std::shared_ptr<detail::TaskState<T>> m_state;
};

namespace detail {

template <typename T>
Task<T> TaskPromiseBase<T>::MakeTask(std::coroutine_handle<> self) noexcept {
    m_self = self;
    TaskScheduler::Main().RegisterFrame(*this);
    return Task<T>(m_state);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return MakeTask(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

}  // namespace detail

/// Finishes after `milliseconds` of real time, like a timer-based delay; resumes from the frame loop.
inline Task<void> Delay(int milliseconds) {
    co_await WaitForSecondsRealtime(static_cast<float>(milliseconds) / 1000.0f);
}

}  // namespace Engine
