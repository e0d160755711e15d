#pragma once
// Counts the heap allocations of a benchmark's process. It replaces the global operator new,
// so a bench executable includes it from its one source file only.
#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchSupport {

inline std::atomic<long long> allocations{0};
// Allocations are counted only while this is set.
inline std::atomic<bool> counting{false};

// Every allocation made while counting passes here: `break BenchSupport::CountedAllocation`
// in a debugger shows who allocates in a frame after warm-up.
[[gnu::noinline]] inline void CountedAllocation() { allocations.fetch_add(1, std::memory_order_relaxed); }

} // namespace BenchSupport

// (GCC takes malloc paired with these replacements for a mismatch.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (BenchSupport::counting.load(std::memory_order_relaxed)) BenchSupport::CountedAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
