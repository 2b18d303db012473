/*
 * Checks Perlin::Noise for exact values at lattice points, reference values, range, smoothness,
 * its period of 256 and non-finite input. The noise is centred on 0.5, which is also the answer
 * for input that has no usable position within a cell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Perlin.h"

namespace burrow {
namespace {

TEST(Perlin, HalfOnLatticePoints) {
    // Gradient noise vanishes at whole coordinates, leaving the centre value exactly. Negative
    // values and 1000 also take the lattice lookup outside 0 to 255.
    for (float x : {0.0f, 1.0f, -7.0f, 255.0f, 1000.0f}) {
        for (float y : {0.0f, 3.0f, -128.0f}) EXPECT_EQ(Perlin::Noise(x, y), 0.5f) << x << ", " << y;
    }
}

TEST(Perlin, ReferenceValues) {
    // From an independent double-precision implementation of the same lattice and gradients.
    const struct {
        float x, y, want;
    } cases[] = {
        {0.5f, 0.5f, 0.25f},         {1.3f, 2.7f, 0.808154f},    {-3.25f, 10.5f, 0.706909f},
        {100.1f, -42.9f, 0.457609f}, {7.75f, 0.125f, 0.295410f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Perlin::Noise(c.x, c.y), c.want, 2e-4f) << c.x << ", " << c.y;
}

TEST(Perlin, StaysInRangeAndUsesIt) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            const float v = Perlin::Noise(float(i) * 0.173f - 20.0f, float(j) * 0.191f + 3.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(Perlin, SmoothAcrossCellsAndPeriodic) {
    // Bounded slope everywhere, cell borders included (a hash mix-up there shows as a jump).
    const float h = 1e-3f;
    float worst = 0.0f;
    for (float x = -3.0f; x < 3.0f; x += 0.0371f) {
        for (float y : {-1.0f, 0.0f, 0.5f, 2.9995f}) {
            // Dividing by h magnifies a break: a jump of only 0.01 would count as a slope of 10.
            // The row at y = 2.9995 makes the y step cross the border at 3.
            worst = std::max(worst, std::abs(Perlin::Noise(x + h, y) - Perlin::Noise(x, y)) / h);
            worst = std::max(worst, std::abs(Perlin::Noise(x, y + h) - Perlin::Noise(x, y)) / h);
        }
    }
    EXPECT_LT(worst, 2.5f);
    EXPECT_NEAR(Perlin::Noise(2.25f + 256.0f, 1.5f), Perlin::Noise(2.25f, 1.5f), 1e-4f);
    EXPECT_NEAR(Perlin::Noise(-0.4f, 1.5f), Perlin::Noise(255.6f, 1.5f), 1e-4f);
}

TEST(Perlin, NonFiniteInputIsNeutral) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Perlin::Noise(std::nanf(""), 1.0f), 0.5f);
    // One finite coordinate is not enough to get a real sample.
    EXPECT_EQ(Perlin::Noise(0.3f, inf), 0.5f);
    EXPECT_EQ(Perlin::Noise(1e30f, -3e29f), 0.5f);  // so large that every float is a lattice point
}

}  // namespace
}  // namespace burrow
