#pragma once
// Replaces the global allocation functions of a test binary with counting ones (malloc and free
// underneath), so a test can check that a path allocates nothing, or that what is live stays bounded.
// Include it in exactly ONE source file of a binary: the replacements are ordinary (non-inline)
// definitions. Only operator new and delete are counted, not malloc called directly (C libraries).
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace TestSupport {
/// Number of allocations since the program started (relaxed: other threads may allocate too).
inline std::atomic<long> g_allocationCount{0};
/// Blocks allocated and not yet released, and their usable size in bytes (malloc_usable_size: what
/// the block really holds, at least what was asked for).
inline std::atomic<long> g_liveBlocks{0};
inline std::atomic<long> g_liveBytes{0};
/// Allocations so far.
inline long AllocationCount() { return g_allocationCount.load(std::memory_order_relaxed); }
/// Blocks live now.
inline long LiveBlocks() { return g_liveBlocks.load(std::memory_order_relaxed); }
/// Bytes live now, by usable size.
inline long LiveBytes() { return g_liveBytes.load(std::memory_order_relaxed); }

[[gnu::noinline]] inline void* CountedAllocate(std::size_t size) noexcept {
    g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p) {
        g_liveBlocks.fetch_add(1, std::memory_order_relaxed);
        g_liveBytes.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}
/// The matching release, out of line so the compiler pairs it with CountedAllocate, not with new.
[[gnu::noinline]] inline void CountedRelease(void* p) noexcept {
    if (p) {
        g_liveBlocks.fetch_sub(1, std::memory_order_relaxed);
        g_liveBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    std::free(p);
}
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
