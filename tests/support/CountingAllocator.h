#pragma once
// Replaces the global allocation functions of a test binary with counting ones (malloc and free
// underneath), so a test can check that a path allocates nothing. Include it in exactly ONE source
// file of a binary: the replacements are ordinary (non-inline) definitions.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace TestSupport {
/// Number of allocations since the program started (relaxed: other threads may allocate too).
inline std::atomic<long> g_allocationCount{0};
/// Allocations so far.
inline long AllocationCount() { return g_allocationCount.load(std::memory_order_relaxed); }

[[gnu::noinline]] inline void* CountedAllocate(std::size_t size) noexcept {
    g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
/// The matching release, out of line so the compiler pairs it with CountedAllocate, not with new.
[[gnu::noinline]] inline void CountedRelease(void* p) noexcept { std::free(p); }
}  // namespace TestSupport

// Every non-aligned form is replaced, so that each block is freed by the same family that made it.
void* operator new(std::size_t size) {
    if (void* p = TestSupport::CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = TestSupport::CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TestSupport::CountedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TestSupport::CountedAllocate(size); }
void operator delete(void* p) noexcept { TestSupport::CountedRelease(p); }
void operator delete[](void* p) noexcept { TestSupport::CountedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { TestSupport::CountedRelease(p); }
void operator delete[](void* p, std::size_t) noexcept { TestSupport::CountedRelease(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { TestSupport::CountedRelease(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { TestSupport::CountedRelease(p); }
