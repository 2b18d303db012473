// Counts heap allocations made through operator new while armed (this test binary replaces the
// global operator new). Box2D's own block allocator goes through malloc and is not counted.
#pragma once

namespace burrow::test {

void CountAllocations(bool on);
long AllocationCount();

}  // namespace burrow::test
