#include "engine/core/DiskWriter.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Engine {
namespace {
thread_local bool t_runningJobs = false;
}  // namespace

/// The queue and its worker. Never destroyed: the worker may still be finishing a job while the
/// process's static objects go away (whoever owns the files a job touches waits for it first).
struct DiskWriter::State {
    pid_t owner = ::getpid();
    std::mutex mutex;
    std::condition_variable wake;   // a job arrived
    std::condition_variable done;   // a job finished
    std::deque<Job> jobs;
    bool running = false;  // a job is being run
    bool started = false;  // the worker thread exists

    void StartWorker() {
        started = true;
        std::thread([this] { Work(); }).detach();
    }

    void Work() {
        t_runningJobs = true;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !jobs.empty(); });
            Job job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            job = nullptr;  // what the job held goes before the main thread hears it is done
            lock.lock();
            running = false;
            done.notify_all();
        }
    }
};

DiskWriter& DiskWriter::Shared() {
    static auto* writer = new DiskWriter();
    return *writer;
}

DiskWriter::State& DiskWriter::Current() {
    // A forked child has no worker thread: it starts with a fresh queue (the old one, and its mutex,
    // may be in any state the fork caught them in).
    if (!m_state || m_state->owner != ::getpid()) m_state = new State();
    return *m_state;
}

void DiskWriter::Post(Job job) {
    if (!job) return;
    if (!m_threaded) {
        // Synchronous: the job runs here, after any job a threaded phase left behind.
        WaitUntilIdle();
        const bool nested = t_runningJobs;
        t_runningJobs = true;
        job();
        t_runningJobs = nested;
        return;
    }
    State& state = Current();
    std::lock_guard lock(state.mutex);
    if (!state.started) state.StartWorker();
    state.jobs.push_back(std::move(job));
    state.wake.notify_one();
}

void DiskWriter::WaitUntilIdle() {
    WaitUntil([] { return false; });
}

void DiskWriter::WaitUntil(const std::function<bool()>& done) {
    if (!m_state || m_state->owner != ::getpid() || t_runningJobs) return;
    State& state = *m_state;
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(state.mutex);
    state.done.wait(lock, [&] { return (state.jobs.empty() && !state.running) || done(); });
    m_secondsWaited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void DiskWriter::SetThreaded(bool threaded) {
    if (threaded == m_threaded) return;
    WaitUntilIdle();
    m_threaded = threaded;
}

bool DiskWriter::IsThreaded() const { return m_threaded; }

bool DiskWriter::OnWriterThread() { return t_runningJobs; }

}  // namespace Engine
