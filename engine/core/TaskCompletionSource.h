#pragma once
// TaskCompletionSource<T>: a one-shot completion signal. Its Task() finishes exactly once: completed
// with a value, failed with one exception or several (an AggregateException), or canceled. The Set*
// forms throw std::logic_error when the task already finished; the TrySet* forms return false.
//
// Any thread may finish it. The exactly-once guarantee is one atomic compare-and-swap on the shared
// state: of several racing finishers exactly one wins, the others get false (or logic_error), with no
// lock and no window in which two could both succeed. The winner writes the outcome and, when it is
// not on the main thread, posts the step that marks the task finished and queues its awaiters to the
// main-thread queue (whose mutex is the program's one lock). Awaiters always resume on the main thread
// from the frame loop; a task finished from another thread reads as finished on the main thread from
// the next RunFrameContinuations on.
//
// Copies share one task (the signal has reference semantics), so a copy may be handed to a callback.
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"

namespace Engine {

namespace detail {

/// Everything a completion source offers except setting the value.
template <typename T>
class TaskCompletionSourceBase {
public:
    /// The task this source finishes.
    Engine::Task<T> Task() const noexcept { return Engine::Task<T>(m_state); }
    /// The same as Task().
    Engine::Task<T> task() const noexcept { return Engine::Task<T>(m_state); }

    /// Fails the task with `error`; logic_error when already finished, invalid_argument for null.
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) ThrowAlreadyCompleted();
    }
    /// Fails the task with an AggregateException holding `errors`; logic_error when already finished,
    /// invalid_argument for an empty list or a null entry.
    void SetException(std::vector<std::exception_ptr> errors) {
        if (!TrySetException(std::move(errors))) ThrowAlreadyCompleted();
    }
    /// Cancels the task; logic_error when already finished.
    void SetCanceled() { SetCanceled(CancellationToken{}); }
    /// Cancels the task, remembering `token`; logic_error when already finished.
    void SetCanceled(CancellationToken token) {
        if (!TrySetCanceled(std::move(token))) ThrowAlreadyCompleted();
    }

    /// Fails the task with `error`; false when already finished. invalid_argument for null.
    bool TrySetException(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("TaskCompletionSource: null exception");
        return m_state->TrySetException(std::move(error));
    }
    /// Fails the task with an AggregateException holding `errors`; false when already finished.
    /// invalid_argument for an empty list or a null entry.
    bool TrySetException(std::vector<std::exception_ptr> errors) {
        if (errors.empty()) throw std::invalid_argument("TaskCompletionSource: empty exception list");
        for (const auto& error : errors)
            if (!error) throw std::invalid_argument("TaskCompletionSource: null exception in the list");
        return m_state->TrySetException(std::make_exception_ptr(AggregateException(std::move(errors))));
    }
    /// Cancels the task; false when already finished.
    bool TrySetCanceled() { return TrySetCanceled(CancellationToken{}); }
    /// Cancels the task, remembering `token`; false when already finished.
    bool TrySetCanceled(CancellationToken token) { return m_state->TrySetCanceled(std::move(token)); }

protected:
    TaskCompletionSourceBase() : m_state(std::make_shared<TaskState<T>>()) {}
    [[noreturn]] static void ThrowAlreadyCompleted() {
        throw std::logic_error("TaskCompletionSource: the task has already completed");
    }
    std::shared_ptr<TaskState<T>> m_state;
};

}  // namespace detail

/// A one-shot completion signal with a result of type T (bool by default).
template <typename T = bool>
class TaskCompletionSource : public detail::TaskCompletionSourceBase<T> {
public:
    /// A source whose task is still running.
    TaskCompletionSource() = default;

    /// Completes the task with `value`; logic_error when already finished.
    void SetCompleted(T value) {
        if (!TrySetCompleted(std::move(value))) this->ThrowAlreadyCompleted();
    }
    /// The same as SetCompleted.
    void SetResult(T value) { SetCompleted(std::move(value)); }
    /// Completes the task with `value`; false when already finished.
    bool TrySetCompleted(T value) { return this->m_state->TrySetResult(std::move(value)); }
    /// The same as TrySetCompleted.
    bool TrySetResult(T value) { return TrySetCompleted(std::move(value)); }
};

/// A one-shot completion signal without a result.
template <>
class TaskCompletionSource<void> : public detail::TaskCompletionSourceBase<void> {
public:
    /// A source whose task is still running.
    TaskCompletionSource() = default;

    /// Completes the task; logic_error when already finished.
    void SetCompleted() {
        if (!TrySetCompleted()) ThrowAlreadyCompleted();
    }
    /// The same as SetCompleted.
    void SetResult() { SetCompleted(); }
    /// Completes the task; false when already finished.
    bool TrySetCompleted() { return m_state->TrySetResult(); }
    /// The same as TrySetCompleted.
    bool TrySetResult() { return TrySetCompleted(); }
};

}  // namespace Engine
