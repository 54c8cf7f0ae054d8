#pragma once
// Routines: coroutines owned by a component's RoutineSet, stopped with it.
//
// A function returning Routine is a coroutine that does nothing until it is started with
// RoutineSet::Start (it then runs at once up to its first wait) or awaited by another routine
// (`co_await Child();` runs the child to its end and rethrows its failure). Inside a routine, co_await
// NextFrame(), EndOfFrame(), WaitForSeconds(s), WaitForSecondsRealtime(s) or a Task.
//
// Stopping destroys the suspended frame, so the routine never resumes, wherever it waits: every wait
// of a routine is an engine awaiter whose node unlinks itself when the frame goes, so a task that
// finishes later, a timer or the next frame find nothing to resume. A routine that stops itself (or is
// stopped by code it calls) keeps running until its next wait and ends there, since a running frame
// cannot be destroyed; its locals are destroyed then, as with any stop. A routine that ends leaves its
// set by itself. An exception that escapes a started routine ends it and goes to the scheduler's
// unhandled-exception handler (the engine log), unless the routine was started with StartAsTask.
//
// Only engine awaitables are safe to stop in: a foreign awaiter that keeps the handle elsewhere would
// resume a destroyed frame. Main thread only. A lambda coroutine's captures live in the lambda object,
// not in the frame: pass what the body needs as parameters.
#include "engine/core/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Task.h"
#include "engine/core/TaskScheduler.h"

namespace Engine {

class Routine;
class RoutineSet;

namespace detail {

class RoutinePromise;

/// Wraps every wait of a routine: clears the routine's running mark while it waits and sets it again
/// when it resumes, and ends a routine that was stopped while it ran, at the wait where it suspends.
template <typename Inner>
class RoutineWait {
public:
    /// Wraps `inner` for the routine whose top frame is `root`.
    RoutineWait(Inner inner, RoutinePromise* root) : m_inner(std::move(inner)), m_root(root) {}
    /// As the inner awaiter.
    bool await_ready() { return m_inner.await_ready(); }
    /// Registers the inner wait, then lets the routine's top frame know it is suspended.
    bool await_suspend(std::coroutine_handle<> handle) {
        using Result = decltype(m_inner.await_suspend(handle));
        if constexpr (std::is_same_v<Result, bool>) {
            if (!m_inner.await_suspend(handle)) return false;
        } else {
            static_assert(std::is_void_v<Result>, "routine awaiters must return void or bool from await_suspend");
            m_inner.await_suspend(handle);
        }
        Suspended(m_root);  // may destroy this frame: touch nothing after it
        return true;
    }
    /// Marks the routine running again and returns the inner result.
    decltype(auto) await_resume() {
        Resumed(m_root);
        return m_inner.await_resume();
    }

private:
    static void Suspended(RoutinePromise* root) noexcept;
    static void Resumed(RoutinePromise* root) noexcept;
    Inner m_inner;
    RoutinePromise* m_root;
};

/// Runs a child routine inside its parent: the parent resumes when the child ends.
class RoutineChildAwaiter {
public:
    /// Awaits the child frame `child` (may be empty).
    explicit RoutineChildAwaiter(std::coroutine_handle<RoutinePromise> child) noexcept : m_child(child) {}
    /// Ready when there is no child or it already ended.
    bool await_ready() const noexcept { return !m_child || m_child.done(); }
    /// Ties the child to the parent's routine and transfers control to it.
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> parent) noexcept;
    /// Rethrows the child's failure.
    void await_resume() const;

private:
    std::coroutine_handle<RoutinePromise> m_child;
};

/// The promise of a routine frame. Fields past m_error are used by the top frame only.
class RoutinePromise final : public OwnedFrame {
public:
    /// A frame that runs as its own top frame until it is awaited as a child.
    RoutinePromise() noexcept = default;
    /// The Routine that owns this frame until it is started.
    Routine get_return_object() noexcept;
    /// Waits to be started or awaited.
    std::suspend_always initial_suspend() const noexcept { return {}; }
    /// Continues the parent of a child, or ends a started routine (it leaves its set and frees itself).
    auto final_suspend() noexcept {
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> self) noexcept {
                RoutinePromise& promise = self.promise();
                if (promise.m_continuation) return promise.m_continuation;
                FinishTopFrame(promise);
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        return FinalAwaiter{};
    }
    /// Nothing to store.
    void return_void() const noexcept {}
    /// Keeps the failure for the parent, the completion or the unhandled-exception handler.
    void unhandled_exception() noexcept { m_error = std::current_exception(); }

    /// Every wait goes through RoutineWait.
    template <typename Awaitable>
    auto await_transform(Awaitable&& awaitable) {
        if constexpr (requires { std::forward<Awaitable>(awaitable).operator co_await(); }) {
            using Inner = decltype(std::forward<Awaitable>(awaitable).operator co_await());
            return RoutineWait<Inner>(std::forward<Awaitable>(awaitable).operator co_await(), m_root);
        } else {
            return RoutineWait<std::remove_cvref_t<Awaitable>>(std::forward<Awaitable>(awaitable), m_root);
        }
    }
    /// `co_await Child();`
    RoutineChildAwaiter await_transform(Routine&& child) noexcept;
    /// `co_await child;` for a routine held in a local.
    RoutineChildAwaiter await_transform(Routine& child) noexcept;

    /// Reset stops the routine through its set.
    void DropFrame() noexcept override;

private:
    friend class Engine::RoutineSet;
    friend class RoutineChildAwaiter;
    template <typename>
    friend class RoutineWait;

    std::coroutine_handle<RoutinePromise> Handle() noexcept {
        return std::coroutine_handle<RoutinePromise>::from_promise(*this);
    }
    static void FinishTopFrame(RoutinePromise& promise) noexcept;
    static void OnSuspended(RoutinePromise& root) noexcept;

    RoutinePromise* m_root = this;           // the started frame this one runs under
    std::coroutine_handle<> m_continuation;  // the parent, for a child
    std::exception_ptr m_error;

    RoutineSet* m_set = nullptr;  // null once stopped or ended
    RoutinePromise* m_prevInSet = nullptr;
    RoutinePromise* m_nextInSet = nullptr;
    std::uint64_t m_id = 0;
    bool m_running = false;        // some frame of this routine is executing
    bool m_stopRequested = false;  // stopped while running: ends at its next wait
    std::shared_ptr<TaskState<void>> m_completion;
};

template <typename Inner>
void RoutineWait<Inner>::Suspended(RoutinePromise* root) noexcept {
    RoutinePromise::OnSuspended(*root);
}

template <typename Inner>
void RoutineWait<Inner>::Resumed(RoutinePromise* root) noexcept {
    root->m_running = true;
}

}  // namespace detail

/// The coroutine type of a routine. Move-only; owns its frame until started or while awaited.
class Routine {
public:
    /// The coroutine promise, so that functions returning Routine can be coroutines.
    using promise_type = detail::RoutinePromise;

    /// An empty routine.
    Routine() noexcept = default;
    /// Takes over the other routine's frame.
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    /// Destroys an unstarted frame of its own, then takes over the other's.
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroys a frame that was never started.
    ~Routine() { Release(); }

    /// True while this object owns a frame.
    bool IsValid() const noexcept { return static_cast<bool>(m_handle); }
    /// True while this object owns a frame.
    explicit operator bool() const noexcept { return IsValid(); }

private:
    friend class detail::RoutinePromise;
    friend class RoutineSet;
    explicit Routine(std::coroutine_handle<detail::RoutinePromise> handle) noexcept : m_handle(handle) {}
    void Release() noexcept {
        if (m_handle) std::exchange(m_handle, {}).destroy();
    }
    std::coroutine_handle<detail::RoutinePromise> m_handle;
};

/// Names a started routine; stays valid as a name after the routine ended (it then matches nothing).
struct RoutineHandle {
    /// 0 for "no routine".
    std::uint64_t id = 0;
    /// True when it names a routine that was started.
    bool IsValid() const noexcept { return id != 0; }
    /// Same routine.
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// The routines one owner runs. Stopping them, or destroying the set, destroys their frames.
class RoutineSet {
public:
    /// Asked before every start: true lets it run; false refuses it, with `refusal` naming why.
    using Gate = bool (*)(const void* owner, std::string& refusal);

    /// An empty set that accepts every start.
    RoutineSet() noexcept = default;
    /// An empty set whose starts `gate` decides for `owner` (a behaviour runs routines only while it
    /// is active and enabled).
    RoutineSet(Gate gate, const void* owner) noexcept : m_gate(gate), m_gateOwner(owner) {}
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;
    /// Stops every routine.
    ~RoutineSet() { StopAll(); }

    /// Runs the routine at once up to its first wait and keeps it until it ends or is stopped.
    /// invalid_argument for an empty routine or one that already ran. When the gate refuses, the
    /// refusal is logged, the routine is dropped without running and the handle is empty.
    RoutineHandle Start(Routine&& routine);
    /// Starts the routine and returns a task that completes when it ends (faults with its failure,
    /// is canceled by a cancellation exception). If it is stopped first, the task never completes;
    /// when the gate refuses the start (logged), the task is canceled at once.
    Task<void> StartAsTask(Routine&& routine);
    /// Stops the routine; nothing happens when it already ended or is not in this set.
    void Stop(RoutineHandle handle) noexcept;
    /// Stops every routine of the set, including any started while stopping.
    void StopAll() noexcept;
    /// Number of routines running (started, not yet ended or stopped).
    std::size_t Count() const noexcept { return m_count; }
    /// True while the named routine runs in this set.
    bool IsRunning(RoutineHandle handle) const noexcept { return Find(handle) != nullptr; }

private:
    friend class detail::RoutinePromise;
    detail::RoutinePromise* Find(RoutineHandle handle) const noexcept;
    void Attach(detail::RoutinePromise& promise) noexcept;
    void Detach(detail::RoutinePromise& promise) noexcept;
    void StopRoutine(detail::RoutinePromise& promise) noexcept;

    bool Admits() const;

    detail::RoutinePromise* m_first = nullptr;
    detail::RoutinePromise* m_last = nullptr;
    std::size_t m_count = 0;
    Gate m_gate = nullptr;
    const void* m_gateOwner = nullptr;
};

}  // namespace Engine
