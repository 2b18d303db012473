/*
 * Runs the easing curves through Evaluate and checks their end points, direction, known values and
 * overshoot, then the round trip between enum values and names. The sweeps cast 0 to EaseCount - 1
 * to Ease, so they rely on the enum being contiguous from zero with EaseCount as its size. A new
 * curve is therefore picked up by the sweeps by itself, but needs its own row among the reference
 * values.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Easing.h"

namespace burrow {
namespace {

// Curves excused from the monotonic test because they may fall on the way to 1. The bounce curves
// belong here for turning back, not for leaving the range 0 to 1.
const std::set<Ease> kOvershooting = {Ease::InBack,    Ease::OutBack,    Ease::InOutBack,
                                      Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
                                      Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce};

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i < EaseCount; ++i) {
        const Ease e = Ease(i);
        // The ends are compared exactly, so a curve built on powers needs them handled apart:
        // 2^(10t - 10) alone gives about 0.00098 at t = 0.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        // Clamped outside, and arriving at the ends continuously.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e);
        // The tolerance must admit steep starts: a circular ease-out has already risen to
        // sqrt(2e-6), about 0.0014, at t = 1e-6.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 2e-3f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f) << EaseName(e);
    }
}

TEST(Easing, MonotonicCurvesNeverTurnBack) {
    for (int i = 0; i < EaseCount; ++i) {
        const Ease e = Ease(i);
        if (kOvershooting.count(e)) continue;
        float prev = 0.0f;
        for (int k = 1; k <= 1000; ++k) {
            const float v = Evaluate(e, float(k) / 1000.0f);
            // The slack covers rounding between neighbouring samples; the upper bound below has
            // none.
            ASSERT_GE(v, prev - 1e-6f) << EaseName(e) << " at " << k / 1000.0f;
            ASSERT_LE(v, 1.0f) << EaseName(e);
            prev = v;
        }
    }
}

TEST(Easing, ReferenceValues) {
    const struct {
        Ease e;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    // Most in-out rows at 0.25 are half the matching "In" value at 0.5, such as 0.234375 / 2 =
    // 0.1171875 for bounce. InOutBack is not: it pulls back further than InBack, so half of
    // -0.0876975 would be wrong.
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.e, c.t), c.want, 1e-5f) << EaseName(c.e) << " at " << c.t;
    // In-out curves meet in the middle.
    for (int i = 1; i < EaseCount; ++i) {
        const std::string name = EaseName(Ease(i));
        if (name.rfind("InOut", 0) == 0) {
            EXPECT_NEAR(Evaluate(Ease(i), 0.5f), 0.5f, 1e-5f) << name;
        }
    }
}

TEST(Easing, InOutBackOvershootsBothEnds) {
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k <= 1000; ++k) {
        const float v = Evaluate(Ease::InOutBack, float(k) / 1000.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The dip lies near t = 0.24 and its mirror image near 0.76, so the two extremes add up to 1.
    EXPECT_NEAR(lo, -0.1002f, 1e-3f);
    EXPECT_NEAR(hi, 1.1002f, 1e-3f);
}

TEST(Easing, ParseAcceptsExactlyTheEnumNames) {
    for (int i = 0; i < EaseCount; ++i) {
        Ease e = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(Ease(i)), e)) << EaseName(Ease(i));
        EXPECT_EQ(e, Ease(i));
    }
    // Starts at a value other than Linear, so a failed parse that reset its output to Linear would
    // show below.
    Ease e = Ease::OutBounce;
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEase("InOutBack", parsed));
    EXPECT_EQ(parsed, Ease::InOutBack);
    for (const char* bad : {"", "inoutback", "InOutBack ", "Back", "EaseInOutBack"}) {
        EXPECT_FALSE(ParseEase(bad, e)) << '"' << bad << '"';
        EXPECT_EQ(e, Ease::OutBounce);  // left untouched
    }
}

}  // namespace
}  // namespace burrow
