// The physics tests' counting operator new, replacing the global one in this binary too.
#include "engine/physics/AllocationCounter.cpp"
