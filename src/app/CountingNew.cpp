// The game's global operator new: malloc, counted in HeapCounter so the runner can report the
// frames that allocate. Under the address sanitizer its own operator new stays, with its checks.
#include <cstdlib>
#include <new>

#include "engine/core/HeapCounter.h"

#if !defined(__SANITIZE_ADDRESS__)

namespace {
struct Announce {
    Announce() { burrow::HeapCounter::SetCounting(); }
} announce;

void* Allocate(std::size_t n) {
    burrow::HeapCounter::Note();
    return std::malloc(n ? n : 1);
}
}  // namespace

// The replacement allocates with malloc, so free is the matching release; GCC cannot see that.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
