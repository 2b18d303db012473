#include "engine/math/Random.h"

#include <array>
#include <cmath>

namespace burrow {
namespace {

using State = std::array<uint32_t, 4>;

constexpr uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// xoshiro128** must not start from all zeros; splitmix64 spreads any seed over the four words.
constexpr State Seeded(uint32_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    State s{uint32_t(a), uint32_t(a >> 32), uint32_t(b), uint32_t(b >> 32)};
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    return s;
}

constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Constant-initialised, so code running during static initialisation already sees seed 1.
constinit State g_state = Seeded(1);

// Uniform in [-1, 1]. 2 * v is exact, so no rounding can differ between platforms.
float Signed() {
    float v = Random::value();
    v = v * 2.0f;
    return v - 1.0f;
}

}  // namespace

void Random::InitState(uint32_t seed) { g_state = Seeded(seed); }

uint32_t Random::NextUInt() {
    State& s = g_state;
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::value() {
    // The top 24 bits fit a float exactly; one correctly rounded division maps 2^24-1 to exactly 1.
    return float(NextUInt() >> 8) / 16777215.0f;
}

// Products and sums are kept in separate statements throughout: a compiler allowed to contract
// a * b + c into a fused multiply-add (clang on arm64 does by default) would change the last bit.
float Random::Range(float min, float max) {
    const float v = value();
    const float span = max - min;
    const float offset = span * v;
    const float r = min + offset;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    // Lemire's multiply-and-reject: unbiased, and only integer arithmetic.
    uint64_t m = uint64_t(NextUInt()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        const uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            m = uint64_t(NextUInt()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(min) + int64_t(m >> 32));
}

Vector2 Random::insideUnitCircle() {
    // Rejection keeps to exact arithmetic (no sin/cos, whose last bits differ between libms).
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float xx = x * x;
        const float yy = y * y;
        const float d = xx + yy;
        if (d <= 1.0f) return Vector2(x, y);
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const float xx = x * x;
        const float yy = y * y;
        const float zz = z * z;
        const float xy = xx + yy;
        const float d = xy + zz;
        if (d <= 1.0f) return Vector3(x, y, z);
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        const float xx = x * x;
        const float yy = y * y;
        const float zz = z * z;
        const float xy = xx + yy;
        const float d = xy + zz;
        // Points near the centre would make a poorly rounded direction.
        if (d <= 1.0f && d > 1e-4f) {
            const float inv = 1.0f / std::sqrt(d);  // sqrt and division are correctly rounded everywhere
            return Vector3(x * inv, y * inv, z * inv);
        }
    }
}

}  // namespace burrow
