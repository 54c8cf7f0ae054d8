#pragma once
// A shared pointer read and written from more than one thread: std::atomic<std::shared_ptr<T>> where
// the standard library has it; else the same two operations under a lock (libc++ 13, which Emscripten
// 3.1 carries, lacks the specialisation).
#include <atomic>
#include <memory>
#if !defined(__cpp_lib_atomic_shared_ptr)
#include <mutex>
#endif

namespace Engine {

template <typename T>
class AtomicSharedPtr {
public:
#if defined(__cpp_lib_atomic_shared_ptr)
    /// The pointer now.
    std::shared_ptr<T> load() const { return m_value.load(); }
    /// Replaces the pointer.
    void store(std::shared_ptr<T> value) { m_value.store(std::move(value)); }

private:
    std::atomic<std::shared_ptr<T>> m_value;
#else
    std::shared_ptr<T> load() const {
        std::lock_guard lock(m_mutex);
        return m_value;
    }
    void store(std::shared_ptr<T> value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<T> m_value;
#endif
};

}  // namespace Engine
