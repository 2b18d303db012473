/*
 * Pins the shared Random stream to fixed outputs, then checks the ranges and the spread of what is
 * derived from it. The state is global and carries over from test to test, so tests whose results
 * depend on the draws call InitState first. With fixed seeds the statistical checks give the same
 * result on every run; changing a seed, or the number or order of draws, changes the samples they
 * judge.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>

#include "engine/math/Random.h"

namespace burrow {
namespace {

// Taken during static initialisation, before any test reseeds: the state the game starts with.
const uint32_t kFirstDrawAtStartup = Random::NextUInt();

// Reference outputs, computed independently of this code. A change here means saved replays and
// traces from other platforms no longer match.
TEST(Random, SequenceIsFixedForASeed) {
    const struct {
        uint32_t seed;
        std::array<uint32_t, 6> expected;
    } cases[] = {
        {1, {1695105466u, 1423115009u, 634581793u, 1068227753u, 716759206u, 4186505319u}},
        {12345, {2314518269u, 2498321016u, 2055377852u, 4042509560u, 1267802836u, 503974162u}},
    };
    for (const auto& c : cases) {
        Random::InitState(c.seed);
        for (uint32_t want : c.expected) EXPECT_EQ(Random::NextUInt(), want) << "seed " << c.seed;
    }
}

TEST(Random, StartsAsIfSeededWithOne) { EXPECT_EQ(kFirstDrawAtStartup, 1695105466u); }

TEST(Random, ValueMapsTheTop24Bits) {
    Random::InitState(1);
    // The first draw, 1695105466, shifted right by 8 is 6621505, and divided by 2^24 - 1 it rounds
    // to this float. Dividing by 2^24 would give the float just below and fail the exact
    // comparison. The divisor also means that 1.0 itself can be returned.
    EXPECT_EQ(Random::value(), 0.3946724832057953f);
    EXPECT_EQ(Random::value(), 0.3313448131084442f);
    EXPECT_EQ(Random::value(), 0.1477500945329666f);
    EXPECT_EQ(Random::value(), 0.24871613085269928f);
}

TEST(Random, IntRangeReference) {
    Random::InitState(7);
    for (int want : {4, 3, 6, 8, 4, 2, 7, 0}) EXPECT_EQ(Random::Range(0, 10), want);
    // The widest range must not overflow in the span or the offset.
    Random::InitState(7);
    for (int want : {-346386880, -593157725, 845317193, 1441496891, -70426683}) {
        EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), want);
    }
}

TEST(Random, ReseedingRepeatsAndSeedsDiffer) {
    Random::InitState(99);
    std::array<uint32_t, 16> a{};
    for (auto& x : a) x = Random::NextUInt();
    Random::InitState(99);
    for (uint32_t x : a) EXPECT_EQ(Random::NextUInt(), x);
    Random::InitState(100);
    int same = 0;
    for (uint32_t x : a) same += Random::NextUInt() == x;
    // One chance match among the 16 positions is tolerated, two are not.
    EXPECT_LT(same, 2);
    // Seed 0 must not leave the generator stuck at zero.
    Random::InitState(0);
    std::set<uint32_t> seen;
    for (int i = 0; i < 8; ++i) seen.insert(Random::NextUInt());
    EXPECT_EQ(seen.size(), 8u);
}

TEST(Random, IntRangeStaysBelowTheTopAndCoversEveryValue) {
    Random::InitState(3);
    // The top is exclusive, so {10, 11} can only give 10. The last two cases sit at the limits of
    // int, where a careless sum would overflow.
    const struct {
        int min, max;
    } cases[] = {{0, 6}, {-3, 2}, {10, 11}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int r = Random::Range(c.min, c.max);
            ASSERT_GE(r, c.min);
            ASSERT_LT(r, c.max);
            seen.insert(r);
        }
        EXPECT_EQ(int64_t(seen.size()), int64_t(c.max) - c.min) << c.min << ".." << c.max;
    }
}

TEST(Random, IntRangeReturnsMinWhenEmpty) {
    // An empty or reversed range yields its first argument, even when that is the larger one. For
    // {INT_MAX, INT_MIN} the difference does not fit in an int.
    for (auto [lo, hi] : {std::pair{5, 5}, {5, 4}, {INT_MAX, INT_MIN}}) EXPECT_EQ(Random::Range(lo, hi), lo);
}

TEST(Random, FloatRangeStaysInsideEitherOrder) {
    Random::InitState(5);
    const struct {
        float a, b;
    } cases[] = {{0.1f, 0.3f}, {-2.0f, 2.0f}, {3.0f, -1.0f}, {1e-7f, 2e-7f}, {4.0f, 4.0f}};
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Starts each extreme at the opposite end so that the first draw replaces it. For {4, 4}
        // both stay at 4 and the spread checks still hold.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            const float r = Random::Range(c.a, c.b);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            seenLo = std::min(seenLo, r);
            seenHi = std::max(seenHi, r);
        }
        // Spread over the whole interval, not stuck in part of it.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
    }
}

TEST(Random, ValueIsUniformEnough) {
    Random::InitState(11);
    std::array<int, 10> buckets{};
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // A value of exactly 1.0 would index bucket 10, so it is counted in the last one.
        ++buckets[std::min(9, int(v * 10.0f))];
    }
    for (int b : buckets) EXPECT_NEAR(b, n / 10, n / 100);  // ~10 standard deviations
}

TEST(Random, GeometricSamples) {
    Random::InitState(8);
    float maxCircle = 0.0f;
    Vector3 sphereSum(0.0f);
    for (int i = 0; i < 2000; ++i) {
        const Vector2 c = Random::insideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        // For points spread evenly over the disc, about a tenth lie beyond radius 0.95, so 2000
        // draws should reach it easily.
        maxCircle = std::max(maxCircle, glm::length(c));
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        const Vector3 s = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        sphereSum += s;
    }
    EXPECT_GT(maxCircle, 0.95f);
    // The mean of 2000 independent directions has a length of about 1 / sqrt(2000), or 0.022, well
    // under the limit.
    EXPECT_LT(glm::length(sphereSum) / 2000.0f, 0.1f);  // no favoured direction
}

}  // namespace
}  // namespace burrow
