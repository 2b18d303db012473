// HeapCounter: how many heap allocations the process has made through the global operator new,
// for the runner's per-frame allocation figures.
//
// The engine only keeps the count. An executable that wants it counted links the counting
// operator new (src/app/CountingNew.cpp), which calls Note on every allocation; anywhere else
// (tests with their own operator new, tools) `counting()` is false and the count stays 0.
#pragma once

#include <atomic>
#include <cstdint>

namespace burrow {

class HeapCounter {
public:
    // Allocations since start.
    static uint64_t count() { return count_.load(std::memory_order_relaxed); }
    // Whether this executable's operator new reports here.
    static bool counting() { return counting_.load(std::memory_order_relaxed); }

    // Called by a counting operator new.
    static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }
    static void SetCounting() { counting_.store(true, std::memory_order_relaxed); }

private:
    static std::atomic<uint64_t> count_;
    static std::atomic<bool> counting_;
};

}  // namespace burrow
