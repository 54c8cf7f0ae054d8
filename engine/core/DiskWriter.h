#pragma once
// The disk writer: file work that must not stall a frame (writes followed by a sync to disk) runs here,
// in the order it was handed over.
//
// - Threaded (the desktop's choice): one worker thread runs the jobs one after another, in the order of
//   Post. The main thread never waits for it, except in WaitUntilIdle (a synchronous save, quitting,
//   tests).
// - Synchronous (platforms without threads, such as the browser): Post runs the job at once, on the
//   calling thread. Everything else behaves the same.
// - Whoever hands work over faster than the disk takes it bounds how far it runs ahead (WaitUntil);
//   nothing here drops a job.
// - A job may be posted from any thread; jobs never run two at a time. A forked child starts with an
//   empty writer of its own (its parent's jobs are the parent's).
// - What a job needs to tell the main thread (a problem to log) goes through TaskScheduler::Main().Post.
#include <cstdint>
#include <functional>

namespace Engine {

class DiskWriter {
public:
    using Job = std::function<void()>;

    /// The process-wide writer.
    static DiskWriter& Shared();

    /// Runs `job` after every job posted before it (at once, when synchronous).
    void Post(Job job);
    /// Returns once every job posted so far has run.
    void WaitUntilIdle();
    /// Returns once `done()` is true (checked now and after each job) or no job is left: how a caller
    /// keeps from running ahead of the disk without limit. `done` must become true through the jobs.
    void WaitUntil(const std::function<bool()>& done);
    /// Chooses the threaded (true) or synchronous mode; waits for posted jobs before switching.
    void SetThreaded(bool threaded);
    /// Seconds callers have spent in WaitUntil and WaitUntilIdle in this process (benchmarks).
    double SecondsWaited() const { return m_secondsWaited; }
    /// True when jobs run on the worker thread.
    bool IsThreaded() const;
    /// True on the thread that runs the jobs (the worker, or any thread while a synchronous job runs).
    static bool OnWriterThread();

private:
    DiskWriter() = default;
    struct State;
    State& Current();
    State* m_state = nullptr;
    double m_secondsWaited = 0;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    bool m_threaded = false;  // no threads in the browser
#else
    bool m_threaded = true;
#endif
};

}  // namespace Engine
