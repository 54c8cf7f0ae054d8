#pragma once
// The consent module's one-shot completion signal: a boolean task finished exactly once. The module
// keeps its own (identical to the analytics module's) so that neither module needs the other for it.
#include "engine/core/TaskCompletionSource.h"

namespace Kitwork::UserConsent {

/// A one-shot completion signal whose task carries a boolean. SetCompleted and TrySetCompleted without
/// an argument complete it with true; the Set forms throw std::logic_error when it already finished,
/// the TrySet forms return false. Copies share one signal. Any thread may finish it; awaiters resume on
/// the main thread.
class TaskCompletionSource : public Engine::TaskCompletionSource<bool> {
public:
    using Engine::TaskCompletionSource<bool>::SetCompleted;
    using Engine::TaskCompletionSource<bool>::TrySetCompleted;

    /// Completes the task with true; logic_error when already finished.
    void SetCompleted() { Engine::TaskCompletionSource<bool>::SetCompleted(true); }
    /// Completes the task with true; false when already finished.
    bool TrySetCompleted() { return Engine::TaskCompletionSource<bool>::TrySetCompleted(true); }
    /// True once the task finished (read on the main thread).
    bool IsCompleted() const { return Task().IsCompleted(); }
};

}  // namespace Kitwork::UserConsent
