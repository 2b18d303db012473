#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"

namespace burrow {
namespace {

AnimationCurve ShakeEnvelope() {
    return AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 12.566371f}, {0.2f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

TEST(AnimationCurve, ShakeEnvelope) {
    const AnimationCurve c = ShakeEnvelope();
    const struct {
        float t, want;
    } cases[] = {
        {0.0f, 0.0f},
        {0.2f, 1.0f},
        {1.0f, 0.0f},
        // Hermite by hand: s = 0.5, dt = 0.2: 0.125 * 0.2 * 12.566371 + 0.5 * 1.
        {0.1f, 0.8141593f},
        // Flat tangents: smoothstep from 1 down to 0, half way at the middle.
        {0.6f, 0.5f},
        // Outside the keys: the end values.
        {-1.0f, 0.0f},
        {5.0f, 0.0f},
    };
    for (const auto& c2 : cases) EXPECT_NEAR(c.Evaluate(c2.t), c2.want, 1e-5f) << "t=" << c2.t;
}

TEST(AnimationCurve, MatchingTangentsGiveAStraightLine) {
    // Over a segment longer than 1, so tangents must be scaled by its length to stay straight.
    const AnimationCurve c({{2.0f, 10.0f, 5.0f, 5.0f}, {4.0f, 20.0f, 5.0f, 5.0f}, {5.0f, 25.0f, 5.0f, 5.0f}});
    for (float t = 2.0f; t <= 5.0f; t += 0.125f) EXPECT_NEAR(c.Evaluate(t), 10.0f + 5.0f * (t - 2.0f), 1e-4f);
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
    EXPECT_NEAR(line.Evaluate(0.125f), 0.75f, 1e-6f);
}

TEST(AnimationCurve, ContinuousAtKeys) {
    const AnimationCurve c({{0.0f, 0.0f, 0.0f, 3.0f},
                            {0.3f, 2.0f, -4.0f, 7.0f},
                            {0.7f, -1.0f, 2.0f, 0.0f},
                            {1.0f, 0.5f, 0.0f, 0.0f}});
    for (const Keyframe& k : c.keys()) {
        const float eps = 1e-4f;
        EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-6f);
        EXPECT_NEAR(c.Evaluate(k.time - eps), k.value, 1e-2f) << "left of " << k.time;
        EXPECT_NEAR(c.Evaluate(k.time + eps), k.value, 1e-2f) << "right of " << k.time;
    }
    // Broken tangents at 0.3: the slope on each side is that side's tangent.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(0.3f) - c.Evaluate(0.3f - h)) / h, -4.0f, 0.1f);
    EXPECT_NEAR((c.Evaluate(0.3f + h) - c.Evaluate(0.3f)) / h, 7.0f, 0.1f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(0.5f), 0.0f);  // no keys
    EXPECT_EQ(c.AddKey(1.0f, 3.0f), 0);
    EXPECT_EQ(c.Evaluate(-2.0f), 3.0f);  // one key: constant
    EXPECT_EQ(c.Evaluate(2.0f), 3.0f);
    EXPECT_EQ(c.AddKey(0.0f, 1.0f), 0);
    EXPECT_EQ(c.AddKey(0.5f, 2.0f), 1);
    EXPECT_EQ(c.AddKey(0.5f, 9.0f), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[1].value, 2.0f);
    EXPECT_EQ(c.keys()[2].time, 1.0f);
    EXPECT_NEAR(c.Evaluate(0.25f), 1.5f, 1e-6f);  // flat tangents: symmetric about the middle

    // Unsorted input is sorted.
    const AnimationCurve u({{1.0f, 1.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    EXPECT_NEAR(u.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve c({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 3.0f);
}

}  // namespace
}  // namespace burrow
