/*
 * Holds the counters, constant-initialised so allocations during static startup count too.
 */
#include "engine/core/HeapCounter.h"

namespace burrow {

std::atomic<uint64_t> HeapCounter::count_{0};
std::atomic<bool> HeapCounter::counting_{false};

}  // namespace burrow
