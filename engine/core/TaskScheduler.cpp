/*
 * Drives coroutines from the frame loop by moving waiting nodes between intrusive lists and
 * resuming their handles. A frame step first moves the waiting entries to a separate due list,
 * then works through that list, so work registered meanwhile lands in the list for a later call.
 * Posted actions run first and ready continuations last, so a task finished by an action, a wait
 * or a timer has its awaiters resumed in the same call. Reset and both frame steps share one flag
 * that keeps them from nesting.
 */
#include "engine/core/TaskScheduler.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Clears the "inside a run" mark however the run ends.
class RunGuard {
public:
    explicit RunGuard(bool& flag) : m_flag(flag) {
        // Throwing here leaves the flag set: the destructor of a half-built guard does not run, so
        // the outer run stays marked.
        if (m_flag) throw std::logic_error("TaskScheduler: a frame step was run from inside a continuation");
        m_flag = true;
    }
    ~RunGuard() { m_flag = false; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    bool& m_flag;
};

void LogUnhandled(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in a routine or posted action: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in a routine or posted action (not a std::exception)");
    }
}

}  // namespace

detail::OwnedFrame::~OwnedFrame() {
    if (m_registered) TaskScheduler::Main().UnregisterFrame(*this);
}

TaskScheduler& TaskScheduler::Main() {
    // Deliberately leaked: frames and routine sets destroyed during static destruction still unlink.
    static TaskScheduler* const scheduler = new TaskScheduler();
    return *scheduler;
}

TaskScheduler::TaskScheduler() : m_mainThread(std::this_thread::get_id()) {}

void TaskScheduler::AdvanceClock(double scaledTime, double realTime) noexcept {
    m_scaledTime = scaledTime;
    m_realTime = realTime;
}

void TaskScheduler::RunFrameContinuations() {
    RunGuard guard(m_inRun);

    // Snapshot first: what gets registered while this runs belongs to the next frame.
    m_nextFrameDue.SpliceBack(m_nextFrame);
    m_timersDue.SpliceBack(m_timers);
    {
        // The lock covers only the swap, so an action may itself call Post without deadlocking.
        // m_postedDue was cleared by the previous call, so m_posted becomes empty.
        std::lock_guard<std::mutex> lock(m_postMutex);
        m_postedDue.swap(m_posted);
    }

    for (auto& action : m_postedDue) {
        try {
            action();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
    m_postedDue.clear();

    while (detail::WaitNode* node = m_nextFrameDue.PopFront()) node->handle.resume();

    // Each node is unlinked before its resume, because resuming may destroy the frame that holds
    // it. Popping the head anew also copes with a resumed routine destroying another frame whose
    // timer is still in the list.
    while (detail::WaitNode* node = m_timersDue.PopFront()) {
        auto* timer = static_cast<detail::TimerNode*>(node);
        if (IsDue(*timer))
            timer->handle.resume();
        else
            m_timersKept.PushBack(*timer);
    }
    // Timers added during the loop are already in m_timers. With A and B kept and C new, the order
    // becomes A, B, C.
    m_timers.SpliceFront(m_timersKept);

    // Task continuations are drained completely: a chain of awaiting tasks finishes in one frame.
    while (detail::WaitNode* node = m_ready.PopFront()) node->handle.resume();
}

void TaskScheduler::RunEndOfFrameContinuations() {
    RunGuard guard(m_inRun);
    m_endOfFrameDue.SpliceBack(m_endOfFrame);
    while (detail::WaitNode* node = m_endOfFrameDue.PopFront()) node->handle.resume();
}

void TaskScheduler::Post(std::function<void()> action) {
    // Calling an empty std::function would throw, so it is never queued.
    if (!action) return;
    std::lock_guard<std::mutex> lock(m_postMutex);
    m_posted.push_back(std::move(action));
}

bool TaskScheduler::HasPendingWork() const {
    if (!m_nextFrame.Empty() || !m_endOfFrame.Empty() || !m_timers.Empty() || !m_ready.Empty()) return true;
    std::lock_guard<std::mutex> lock(m_postMutex);
    return !m_posted.empty();
}

void TaskScheduler::Reset() {
    RunGuard guard(m_inRun);
    // Dropping a frame runs destructors that may post or register again; repeat until all is quiet.
    for (;;) {
        // Swapping into a local destroys the actions outside the lock, since destructors of their
        // captures may call Post.
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard<std::mutex> lock(m_postMutex);
            posted.swap(m_posted);
        }
        const bool hadPosted = !posted.empty();
        posted.clear();
        const bool hadFrames = m_frames != nullptr;
        // The head is read again each time, because dropping one frame can unregister others and a
        // saved next pointer could dangle.
        while (detail::OwnedFrame* frame = m_frames) {
            frame->DropFrame();
            // A frame that cannot be destroyed now (a routine that is running) must not stall the loop.
            if (m_frames == frame) UnregisterFrame(*frame);
        }
        // Only a pass that found neither actions nor frames ends the loop.
        if (!hadPosted && !hadFrames) break;
    }
    m_nextFrame.DetachAll();
    m_nextFrameDue.DetachAll();
    m_endOfFrame.DetachAll();
    m_endOfFrameDue.DetachAll();
    m_timers.DetachAll();
    m_timersDue.DetachAll();
    m_timersKept.DetachAll();
    m_ready.DetachAll();
    m_scaledTime = 0.0;
    m_realTime = 0.0;
}

void TaskScheduler::SetUnhandledExceptionHandler(ExceptionHandler handler) { m_unhandled = std::move(handler); }

void TaskScheduler::ReportUnhandledException(std::exception_ptr error) noexcept {
    if (!error) return;
    try {
        if (m_unhandled)
            m_unhandled(error);
        else
            LogUnhandled(error);
    } catch (...) {
        // A failing handler has nobody left to tell.
    }
}

void TaskScheduler::RegisterFrame(detail::OwnedFrame& frame) noexcept {
    if (frame.m_registered) return;
    frame.m_prevFrame = nullptr;
    frame.m_nextFrame = m_frames;
    if (m_frames) m_frames->m_prevFrame = &frame;
    m_frames = &frame;
    frame.m_registered = true;
}

void TaskScheduler::UnregisterFrame(detail::OwnedFrame& frame) noexcept {
    if (!frame.m_registered) return;
    // No previous frame means this one is the head, so m_frames itself must move on.
    if (frame.m_prevFrame)
        frame.m_prevFrame->m_nextFrame = frame.m_nextFrame;
    else
        m_frames = frame.m_nextFrame;
    if (frame.m_nextFrame) frame.m_nextFrame->m_prevFrame = frame.m_prevFrame;
    frame.m_prevFrame = frame.m_nextFrame = nullptr;
    frame.m_registered = false;
}

}  // namespace Engine
