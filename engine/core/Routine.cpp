/*
 * Starts, nests, finishes and stops routine coroutines. Start links the top frame into its set,
 * registers it with the scheduler and resumes it up to its first wait. Awaited children share the
 * top frame's state through m_root, so running and stop marks are kept in one place. A frame is
 * destroyed at its end, or on a stop if it is suspended; a running one is only marked and goes at
 * its next wait.
 */
#include "engine/core/Routine.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Incremented before use, so the first id is 1 and 0 stays free for the empty handle.
std::uint64_t g_nextRoutineId = 0;  // main thread only
}

namespace detail {

Routine RoutinePromise::get_return_object() noexcept { return Routine(Handle()); }

RoutineChildAwaiter RoutinePromise::await_transform(Routine&& child) noexcept {
    return RoutineChildAwaiter(child.m_handle);
}

RoutineChildAwaiter RoutinePromise::await_transform(Routine& child) noexcept {
    return RoutineChildAwaiter(child.m_handle);
}

std::coroutine_handle<> RoutineChildAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept {
    RoutinePromise& child = m_child.promise();
    // The parent's root, not the parent itself, so waits at any depth mark the same top frame.
    child.m_root = parent.promise().m_root;
    child.m_continuation = parent;
    // Returning the handle transfers control directly, so deep nesting does not grow the stack.
    // The root's running mark stays set, since the routine has not paused.
    return m_child;
}

void RoutineChildAwaiter::await_resume() const {
    if (m_child && m_child.promise().m_error) std::rethrow_exception(m_child.promise().m_error);
}

// Called by RoutineWait once the inner wait is registered, with the top frame even when a child is
// the one waiting.
void RoutinePromise::OnSuspended(RoutinePromise& root) noexcept {
    root.m_running = false;
    // Stopped while it ran: now that every frame of it is suspended it can be destroyed. Destroying the
    // top frame destroys the children it owns, the waiting one included, and unlinks its wait.
    if (root.m_stopRequested) root.Handle().destroy();
}

void RoutinePromise::FinishTopFrame(RoutinePromise& promise) noexcept {
    // Everything needed later is taken out first, because the promise lives inside the frame
    // destroyed below.
    std::shared_ptr<TaskState<void>> completion = std::move(promise.m_completion);
    std::exception_ptr error = promise.m_error;
    const bool stopped = promise.m_stopRequested;
    // Null when the routine was stopped while running, as StopRoutine has already detached it.
    if (promise.m_set) promise.m_set->Detach(promise);
    // Destroyed before the completion is set, so whoever awaits the task finds the routine's
    // locals already gone.
    promise.Handle().destroy();

    if (!stopped && completion) {
        if (!error) {
            completion->TrySetResult();
            return;
        }
        try {
            // Rethrown only to sort it by type: a cancellation cancels the task, anything else
            // faults it.
            std::rethrow_exception(error);
        } catch (const OperationCanceledException& canceled) {
            completion->TrySetCanceled(canceled.Token());
        } catch (...) {
            completion->TrySetException(error);
        }
        return;
    }
    // Reached without a completion, or after a stop during the run: the task is then left
    // incomplete, but a failure is still reported.
    if (error) TaskScheduler::Main().ReportUnhandledException(error);
}

void RoutinePromise::DropFrame() noexcept {
    if (m_set) {
        // Going through the set keeps its list and count right.
        m_set->StopRoutine(*this);
    } else if (!m_running) {
        Handle().destroy();
    } else {
        // The frame is still executing and already out of its set, so it can only be marked to end
        // at its next wait.
        m_stopRequested = true;
        TaskScheduler::Main().UnregisterFrame(*this);
    }
}

}  // namespace detail

bool RoutineSet::Admits() const {
    if (!m_gate) return true;
    std::string refusal;
    if (m_gate(m_gateOwner, refusal)) return true;
    Log::Error("StartRoutine: " + refusal + "; the routine is not started");
    return false;
}

RoutineHandle RoutineSet::Start(Routine&& routine) {
    if (!routine.m_handle) throw std::invalid_argument("RoutineSet::Start: empty routine");
    // A continuation means a parent is awaiting this routine as a child, so it cannot also become
    // a top frame.
    if (routine.m_handle.done() || routine.m_handle.promise().m_continuation)
        throw std::invalid_argument("RoutineSet::Start: the routine already ran");
    if (!Admits()) {
        Routine dropped(std::move(routine));  // its frame never runs and goes here
        return {};
    }
    // Ownership leaves the Routine object here; otherwise its destructor would destroy the running
    // frame.
    std::coroutine_handle<detail::RoutinePromise> handle = std::exchange(routine.m_handle, {});
    detail::RoutinePromise& promise = handle.promise();
    promise.m_id = ++g_nextRoutineId;
    // Copied before the resume, which may run the routine to its end and free the promise.
    const RoutineHandle result{promise.m_id};
    // Linked before it runs, so that the body can already be found and stopped through the set.
    Attach(promise);
    TaskScheduler::Main().RegisterFrame(promise);
    promise.m_running = true;
    handle.resume();  // up to the first wait; the frame may be gone afterwards
    return result;
}

Task<void> RoutineSet::StartAsTask(Routine&& routine) {
    if (!routine.m_handle) throw std::invalid_argument("RoutineSet::StartAsTask: empty routine");
    if (!Admits()) {
        Routine dropped(std::move(routine));
        return Task<void>::FromCanceled();
    }
    auto completion = std::make_shared<detail::TaskState<void>>();
    // Stored before Start, because a routine with no waits finishes inside that call and must find
    // its completion.
    routine.m_handle.promise().m_completion = completion;
    Start(std::move(routine));
    return Task<void>(std::move(completion));
}

void RoutineSet::Stop(RoutineHandle handle) noexcept {
    if (detail::RoutinePromise* promise = Find(handle)) StopRoutine(*promise);
}

// Rereads the head each time rather than saving a next pointer: destroying a frame runs
// destructors that may start or stop other routines.
void RoutineSet::StopAll() noexcept {
    while (m_first) StopRoutine(*m_first);
}

detail::RoutinePromise* RoutineSet::Find(RoutineHandle handle) const noexcept {
    if (!handle.IsValid()) return nullptr;
    // Ids are not reused, so the handle of an ended routine matches nothing.
    for (detail::RoutinePromise* p = m_first; p; p = p->m_nextInSet)
        if (p->m_id == handle.id) return p;
    return nullptr;
}

void RoutineSet::Attach(detail::RoutinePromise& promise) noexcept {
    promise.m_set = this;
    promise.m_prevInSet = m_last;
    promise.m_nextInSet = nullptr;
    if (m_last)
        m_last->m_nextInSet = &promise;
    else
        m_first = &promise;
    m_last = &promise;
    ++m_count;
}

void RoutineSet::Detach(detail::RoutinePromise& promise) noexcept {
    if (promise.m_prevInSet)
        promise.m_prevInSet->m_nextInSet = promise.m_nextInSet;
    else
        m_first = promise.m_nextInSet;
    if (promise.m_nextInSet)
        promise.m_nextInSet->m_prevInSet = promise.m_prevInSet;
    else
        m_last = promise.m_prevInSet;
    promise.m_prevInSet = promise.m_nextInSet = nullptr;
    promise.m_set = nullptr;
    --m_count;
}

void RoutineSet::StopRoutine(detail::RoutinePromise& promise) noexcept {
    // Detached before the frame is destroyed, so a destructor in it that calls Stop or StopAll
    // cannot reach this routine a second time.
    Detach(promise);
    if (promise.m_running) {
        promise.m_stopRequested = true;  // ends at its next wait (see RoutinePromise::OnSuspended)
        return;
    }
    promise.Handle().destroy();
}

}  // namespace Engine
