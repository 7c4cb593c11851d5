#pragma once

// Counts the allocations of a test binary by replacing the global allocation functions.
// Include it in one file of the binary only, and not in a sanitizer build: the sanitizers
// replace these functions too.
#include <atomic>
#include <cstdlib>
#include <new>

namespace qm::test {
inline std::atomic<long> g_allocations{0};
inline long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace qm::test

void* operator new(std::size_t size) {
    qm::test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
