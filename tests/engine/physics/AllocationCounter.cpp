/*
 * Routes the global operator new and delete through malloc and free, counting allocations while
 * armed. The default array forms forward to these, so they are counted too.
 */
#include "engine/physics/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

namespace burrow::test {
void CountAllocations(bool on) {
    // Reset only on arming, so the total can still be read after counting is switched off.
    if (on) gAllocations = 0;
    gCounting = on;
}
long AllocationCount() { return gAllocations.load(); }
}  // namespace burrow::test

// GCC sees free() meeting memory from operator new and warns; here that pairing is the point.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    if (gCounting) ++gAllocations;
    // malloc(0) may return null, which would be mistaken for failure.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
