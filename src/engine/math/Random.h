// The game's shared random generator: one RandomGenerator behind static calls, seeded once per run
// (the headless runner's --seed, the window's clock). Whatever needs a sequence of its own that
// the rest of the game cannot shift (a level's layout) keeps its own RandomGenerator.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace burrow {

class Random {
public:
    // Restarts the sequence. The game starts as if InitState(1) had been called.
    static void InitState(uint32_t seed);

    // Uniform in [0, 1], both ends reachable (24-bit steps).
    static float value();
    // Uniform in [min, max], both ends included; the order of min and max does not matter.
    static float Range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);

    // Uniform point inside (or on) the unit circle / sphere, and a uniform direction.
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    // Raw 32-bit output; everything above is built on it.
    static uint32_t NextUInt();
};

}  // namespace burrow
