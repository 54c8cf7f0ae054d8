#pragma once
// The main-thread queue that resumes routines and task continuations from the frame loop.
//
// Every suspended coroutine waits in an intrusive list as a WaitNode that lives inside its own awaiter,
// that is inside the suspended frame. Registering a wait therefore allocates nothing, and destroying a
// suspended frame (a routine being stopped, Reset) unlinks its node in O(1), so nothing can resume a
// frame that is gone.
//
// Threads: everything here belongs to the main thread (the one that first called Main()), except
// Post, which any thread may call. Post's mutex is the one lock in the program. A task completed on
// another thread only posts its finishing step here (see TaskCompletionSource.h).
#include <cmath>
#include "engine/core/Coroutine.h"
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

class TaskScheduler;

namespace detail {

class WaitList;

/// One suspended coroutine in a wait list. Copies start out unlinked (awaiters are copied only before
/// they suspend); the destructor unlinks, which is what makes destroying a suspended frame safe.
class WaitNode {
public:
    /// An unlinked node.
    WaitNode() noexcept = default;
    /// A fresh unlinked node; the source's links are not shared.
    WaitNode(const WaitNode&) noexcept {}
    WaitNode& operator=(const WaitNode&) = delete;
    /// Leaves whatever list the node is in.
    ~WaitNode() { Unlink(); }

    /// True while the node waits in a list.
    bool IsLinked() const noexcept { return m_next != nullptr; }
    /// Leaves the list; nothing happens when the node is in none.
    void Unlink() noexcept {
        if (!m_next) return;
        m_prev->m_next = m_next;
        m_next->m_prev = m_prev;
        m_prev = m_next = nullptr;
    }

    /// The coroutine resumed when the wait is over.
    std::coroutine_handle<> handle;

private:
    friend class WaitList;
    WaitNode* m_prev = nullptr;
    WaitNode* m_next = nullptr;
};

/// A wait on the scaled or the real clock.
class TimerNode : public WaitNode {
public:
    /// Clock time (seconds since start) at or after which the wait is over.
    double deadline = 0.0;
    /// True for the real clock, false for the scaled one.
    bool realtime = false;
};

/// A circular doubly linked list of WaitNodes with a sentinel; splicing and unlinking are O(1).
class WaitList {
public:
    /// An empty list.
    WaitList() noexcept { m_head.m_prev = m_head.m_next = &m_head; }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    /// Unlinks the nodes still waiting (their frames are not touched).
    ~WaitList() { DetachAll(); }

    /// True when no node waits.
    bool Empty() const noexcept { return m_head.m_next == &m_head; }
    /// Appends an unlinked node.
    void PushBack(WaitNode& node) noexcept {
        node.m_prev = m_head.m_prev;
        node.m_next = &m_head;
        m_head.m_prev->m_next = &node;
        m_head.m_prev = &node;
    }
    /// Unlinks and returns the first node, or null when empty.
    WaitNode* PopFront() noexcept {
        if (Empty()) return nullptr;
        WaitNode* node = m_head.m_next;
        node->Unlink();
        return node;
    }
    /// Moves every node of `other` to the end of this list, keeping their order.
    void SpliceBack(WaitList& other) noexcept {
        if (other.Empty()) return;
        WaitNode* first = other.m_head.m_next;
        WaitNode* last = other.m_head.m_prev;
        first->m_prev = m_head.m_prev;
        m_head.m_prev->m_next = first;
        last->m_next = &m_head;
        m_head.m_prev = last;
        other.m_head.m_prev = other.m_head.m_next = &other.m_head;
    }
    /// Moves every node of `other` to the front of this list, keeping their order.
    void SpliceFront(WaitList& other) noexcept {
        if (other.Empty()) return;
        WaitNode* first = other.m_head.m_next;
        WaitNode* last = other.m_head.m_prev;
        last->m_next = m_head.m_next;
        m_head.m_next->m_prev = last;
        first->m_prev = &m_head;
        m_head.m_next = first;
        other.m_head.m_prev = other.m_head.m_next = &other.m_head;
    }
    /// Unlinks every node without resuming any.
    void DetachAll() noexcept {
        while (PopFront()) {
        }
    }
    /// Number of nodes (walks the list; for tests and diagnostics).
    std::size_t Count() const noexcept {
        std::size_t count = 0;
        for (const WaitNode* n = m_head.m_next; n != &m_head; n = n->m_next) ++count;
        return count;
    }

private:
    WaitNode m_head;
};

/// A coroutine frame the scheduler can drop on Reset: a task's frame (it owns itself) or a routine
/// started in a RoutineSet. Registered frames leave the registry when they are destroyed.
class OwnedFrame {
public:
    OwnedFrame(const OwnedFrame&) = delete;
    OwnedFrame& operator=(const OwnedFrame&) = delete;
    /// Destroys the frame, or for a routine stops it through its set.
    virtual void DropFrame() noexcept = 0;

protected:
    OwnedFrame() noexcept = default;
    ~OwnedFrame();

private:
    friend class Engine::TaskScheduler;
    OwnedFrame* m_prevFrame = nullptr;
    OwnedFrame* m_nextFrame = nullptr;
    bool m_registered = false;
};

}  // namespace detail

/// The process-wide main-thread queue; the frame loop drives it once per frame.
class TaskScheduler {
public:
    /// Handler for exceptions nobody can observe (an escaped routine exception, a throwing posted action).
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    /// The scheduler of the main thread. Its first call fixes the main thread; the frame loop makes it
    /// before any other thread starts. Never destroyed, so late destructors may still use it.
    static TaskScheduler& Main();

    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Sets the clocks at the start of a frame (seconds since start; scaled time stands still at time
    /// scale 0). Timers compare against these values.
    void AdvanceClock(double scaledTime, double realTime) noexcept;
    /// The scaled clock as last advanced.
    double ScaledTime() const noexcept { return m_scaledTime; }
    /// The real clock as last advanced.
    double RealTime() const noexcept { return m_realTime; }

    /// Frame step 4. Runs, in this order: the actions posted before the call, the next-frame waits
    /// registered before the call, the timers registered before the call whose deadline has passed,
    /// and then task continuations until none is left (including those queued during this call). A
    /// wait registered while this runs is served by the next call, so a routine that waits for the
    /// next frame in a loop runs once per frame. Must not be called from inside a continuation.
    void RunFrameContinuations();
    /// Frame step 7: resumes the end-of-frame waits registered before the call.
    void RunEndOfFrameContinuations();

    /// Queues an action for the next RunFrameContinuations. Any thread; takes the one mutex.
    void Post(std::function<void()> action);
    /// True when a wait, a timer, a ready continuation or a posted action is queued.
    bool HasPendingWork() const;
    /// Drops everything: posted actions, every task frame and every started routine are destroyed
    /// (their tasks stay incomplete), the lists are emptied and the clocks return to 0. For tests and
    /// shutdown; call it from the frame loop with no other thread posting, never from a continuation.
    void Reset();

    /// True on the main thread.
    bool IsMainThread() const noexcept { return std::this_thread::get_id() == m_mainThread; }
    /// Replaces the handler for unobservable exceptions; an empty one restores the default (the
    /// engine log, as an error).
    void SetUnhandledExceptionHandler(ExceptionHandler handler);
    /// Hands an exception nobody can observe to the handler; never throws.
    void ReportUnhandledException(std::exception_ptr error) noexcept;

    /// Queues a wait for the next RunFrameContinuations (used by NextFrame()).
    void AddNextFrameWait(detail::WaitNode& node) noexcept { m_nextFrame.PushBack(node); }
    /// Queues a wait for the next RunEndOfFrameContinuations (used by EndOfFrame()).
    void AddEndOfFrameWait(detail::WaitNode& node) noexcept { m_endOfFrame.PushBack(node); }
    /// Queues a timer (used by WaitForSeconds and WaitForSecondsRealtime).
    void AddTimer(detail::TimerNode& node) noexcept { m_timers.PushBack(node); }
    /// Moves finished-task continuations to the ready list (used when a task finishes).
    void AddReady(detail::WaitList& nodes) noexcept { m_ready.SpliceBack(nodes); }
    /// Enters a frame in the registry that Reset drops.
    void RegisterFrame(detail::OwnedFrame& frame) noexcept;
    /// Takes a frame out of the registry; nothing happens when it is not in it.
    void UnregisterFrame(detail::OwnedFrame& frame) noexcept;

private:
    TaskScheduler();
    bool IsDue(const detail::TimerNode& timer) const noexcept {
        return timer.deadline <= (timer.realtime ? m_realTime : m_scaledTime);
    }

    std::thread::id m_mainThread;
    double m_scaledTime = 0.0;
    double m_realTime = 0.0;
    bool m_inRun = false;

    detail::WaitList m_nextFrame;      // registered since the last frame step 4
    detail::WaitList m_nextFrameDue;   // being served by the current call
    detail::WaitList m_endOfFrame;
    detail::WaitList m_endOfFrameDue;
    detail::WaitList m_timers;
    detail::WaitList m_timersDue;
    detail::WaitList m_timersKept;     // not yet due; go back in front of m_timers, keeping their order
    detail::WaitList m_ready;

    mutable std::mutex m_postMutex;    // the one lock: guards m_posted only
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_postedDue;  // swapped with m_posted so both keep their capacity

    detail::OwnedFrame* m_frames = nullptr;
    ExceptionHandler m_unhandled;
};

/// Awaiter that resumes at the next frame step 4.
class NextFrameAwaiter {
public:
    /// Always waits.
    bool await_ready() const noexcept { return false; }
    /// Queues the wait.
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        m_node.handle = handle;
        TaskScheduler::Main().AddNextFrameWait(m_node);
    }
    /// Nothing to return.
    void await_resume() const noexcept {}

private:
    detail::WaitNode m_node;
};

/// Awaiter that resumes at the next frame step 7 (end of frame).
class EndOfFrameAwaiter {
public:
    /// Always waits.
    bool await_ready() const noexcept { return false; }
    /// Queues the wait.
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        m_node.handle = handle;
        TaskScheduler::Main().AddEndOfFrameWait(m_node);
    }
    /// Nothing to return.
    void await_resume() const noexcept {}

private:
    detail::WaitNode m_node;
};

/// Awaiter that resumes at the first frame step 4 whose clock has reached the start time plus the
/// seconds. Even zero or negative seconds wait for the next frame; NaN counts as zero.
class SecondsAwaiter {
public:
    /// A wait of `seconds` on the real clock when `realtime`, else on the scaled clock.
    SecondsAwaiter(float seconds, bool realtime) noexcept : m_seconds(std::isnan(seconds) ? 0.0f : seconds) {
        m_node.realtime = realtime;
    }
    /// Always waits.
    bool await_ready() const noexcept { return false; }
    /// Fixes the deadline from the current clock and queues the timer.
    void await_suspend(std::coroutine_handle<> handle) noexcept {
        TaskScheduler& scheduler = TaskScheduler::Main();
        m_node.handle = handle;
        m_node.deadline = (m_node.realtime ? scheduler.RealTime() : scheduler.ScaledTime()) + m_seconds;
        scheduler.AddTimer(m_node);
    }
    /// Nothing to return.
    void await_resume() const noexcept {}

private:
    double m_seconds;
    detail::TimerNode m_node;
};

/// Waits until the next frame's continuation step.
inline NextFrameAwaiter NextFrame() noexcept { return {}; }
/// Waits until the end of the current frame (or the next one when already past it).
inline EndOfFrameAwaiter EndOfFrame() noexcept { return {}; }
/// Waits `seconds` of scaled time; stands still while the time scale is 0.
inline SecondsAwaiter WaitForSeconds(float seconds) noexcept { return {seconds, false}; }
/// Waits `seconds` of real time, whatever the time scale.
inline SecondsAwaiter WaitForSecondsRealtime(float seconds) noexcept { return {seconds, true}; }

}  // namespace Engine
