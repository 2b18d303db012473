// One stream of random numbers. Sequences must match on every platform and standard library
// (replays and the headless runner compare traces), so the generator (xoshiro128**) and the mapping
// to floats and ranges are ours; no <random> distributions, no libm calls. The game's shared
// generator (Random) is one of these; code whose draws must neither shift the rest of the game
// nor be shifted by it keeps its own.
#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Types.h"

namespace burrow {

class RandomGenerator {
public:
    // Constant, so a generator with static storage is seeded before any code runs.
    constexpr explicit RandomGenerator(uint32_t seed = 1) : s_(Seeded(seed)) {}

    // Restarts the sequence.
    void InitState(uint32_t seed) { s_ = Seeded(seed); }

    // Uniform in [0, 1], both ends reachable (24-bit steps).
    float value();
    // Uniform in [min, max], both ends included; the order of min and max does not matter.
    float Range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);

    // Uniform point inside (or on) the unit circle / sphere, and a uniform direction.
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();

    // Raw 32-bit output; everything above is built on it.
    uint32_t NextUInt();

private:
    using State = std::array<uint32_t, 4>;

    // A point of the cube [-1, 1]^3 drawn x, y, z, and its squared length.
    Vector3 CubePoint(float& squaredLength);

    static constexpr uint64_t SplitMix64(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // xoshiro128** must not start from all zeros; splitmix64 spreads any seed over the four words.
    static constexpr State Seeded(uint32_t seed) {
        uint64_t x = seed;
        const uint64_t a = SplitMix64(x);
        const uint64_t b = SplitMix64(x);
        State s{uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)};
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
        return s;
    }
    // Uniform in [-1, 1].
    float Signed();

    State s_;
};

}  // namespace burrow
