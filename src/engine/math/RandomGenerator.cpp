#include "engine/math/RandomGenerator.h"

#include <cmath>

namespace burrow {
namespace {
constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

uint32_t RandomGenerator::NextUInt() {
    State& s = s_;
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

float RandomGenerator::value() {
    // The top 24 bits fit a float exactly; one correctly rounded division maps 2^24-1 to exactly 1.
    return float(NextUInt() >> 8) / 16777215.0f;
}

// 2 * v is exact, so no rounding can differ between platforms.
float RandomGenerator::Signed() {
    float v = value();
    v = v * 2.0f;
    return v - 1.0f;
}

// Products and sums are kept in separate statements throughout: a compiler allowed to contract
// a * b + c into a fused multiply-add (clang on arm64 does by default) would change the last bit.
float RandomGenerator::Range(float min, float max) {
    const float v = value();
    const float span = max - min;
    const float offset = span * v;
    const float r = min + offset;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

int RandomGenerator::Range(int min, int max) {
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

Vector2 RandomGenerator::insideUnitCircle() {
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

Vector3 RandomGenerator::CubePoint(float& squaredLength) {
    const float x = Signed();
    const float y = Signed();
    const float z = Signed();
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float xy = xx + yy;
    squaredLength = xy + zz;
    return Vector3(x, y, z);
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        float d = 0.0f;
        const Vector3 p = CubePoint(d);
        if (d <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        float d = 0.0f;
        const Vector3 p = CubePoint(d);
        // Points near the centre would make a poorly rounded direction.
        if (d <= 1.0f && d > 1e-4f) {
            const float inv = 1.0f / std::sqrt(d);  // sqrt and division are correctly rounded everywhere
            return p * inv;
        }
    }
}

}  // namespace burrow
