/*
 * Builds gradients from separate colour and alpha keys and checks Evaluate in both modes, as well
 * as the limits SetKeys enforces. ThreeStop supplies the shared gradient: keys go in through
 * SetKeys, which can refuse them, while the mode is a plain field set afterwards. Colour and alpha
 * are looked up independently, so one t may lie between two colour keys and already be past the
 * last alpha key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Gradient.h"

namespace burrow {
namespace {

void ExpectColor(Color got, Color want, float t) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "channel " << i << " at t=" << t;
}

// Red -> green -> blue with alpha on its own keys, handed over out of order.
Gradient ThreeStop(GradientMode mode) {
    Gradient g;
    const GradientColorKey colors[] = {
        {Color(0, 0, 1, 1), 1.0f}, {Color(1, 0, 0, 1), 0.0f}, {Color(0, 1, 0, 1), 0.5f}};
    // Each key holds its value first and its time second: alpha is 1 up to 0.2 and 0 from 0.8 on.
    const GradientAlphaKey alphas[] = {{1.0f, 0.2f}, {0.0f, 0.8f}};
    EXPECT_TRUE(g.SetKeys(colors, alphas));
    g.mode = mode;
    return g;
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient g;
    ExpectColor(g.Evaluate(0.3f), Color(1.0f), 0.3f);
}

TEST(Gradient, BlendInterpolatesColourAndAlphaSeparately) {
    const Gradient g = ThreeStop(GradientMode::Blend);
    const struct {
        float t;
        Color want;
    } cases[] = {
        {-1.0f, {1, 0, 0, 1}},  // before every key: first keys
        {0.0f, {1, 0, 0, 1}},       {0.25f, {0.5f, 0.5f, 0, 1.0f - 0.05f / 0.6f}},
        {0.5f, {0, 1, 0, 0.5f}},    {0.75f, {0, 0.5f, 0.5f, 1.0f - 0.55f / 0.6f}},
        {0.9f, {0, 0.2f, 0.8f, 0}},  // alpha already past its last key
        {2.0f, {0, 0, 1, 0}},
    };
    // At 0.25 the colour is half way from red to green, while alpha is 0.05 into its 0.6 long
    // ramp: 1 - 0.05 / 0.6, about 0.917.
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.t), c.want, c.t);
}

TEST(Gradient, FixedHoldsEachKeyBackToThePreviousOne) {
    const Gradient g = ThreeStop(GradientMode::Fixed);
    const struct {
        float t;
        Color want;
    } cases[] = {
        {0.0f, {1, 0, 0, 1}},  {0.1f, {0, 1, 0, 1}}, {0.5f, {0, 1, 0, 0}},
        {0.51f, {0, 0, 1, 0}}, {1.0f, {0, 0, 1, 0}},
    };
    // Fixed takes the first key at or after t: 0.5 still gives green, 0.51 already blue. Alpha at
    // 0.5 comes from the key at 0.8, hence 0.
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.t), c.want, c.t);
}

TEST(Gradient, RefusesTooManyOrNoKeysAndKeepsTheOldOnes) {
    Gradient g = ThreeStop(GradientMode::Blend);
    const std::vector<GradientColorKey> nine(9, GradientColorKey{Color(0.0f), 0.0f});
    const std::vector<GradientAlphaKey> eight(8, GradientAlphaKey{0.5f, 0.0f});
    std::string error;
    EXPECT_FALSE(g.SetKeys(nine, eight, &error));
    EXPECT_NE(error.find("colour"), std::string::npos) << error;
    EXPECT_NE(error.find("9"), std::string::npos) << error;
    EXPECT_FALSE(g.SetKeys(std::vector<GradientColorKey>(8), {}, &error));
    EXPECT_NE(error.find("alpha"), std::string::npos) << error;
    EXPECT_EQ(g.colorKeys().size(), 3u);
    ExpectColor(g.Evaluate(0.5f), Color(0, 1, 0, 0.5f), 0.5f);

    EXPECT_TRUE(g.SetKeys(std::vector<GradientColorKey>(8), eight));  // eight is allowed
    // All eight alpha keys share time 0, so equal times are neither refused nor merged.
    EXPECT_EQ(g.alphaKeys().size(), 8u);
}

TEST(Gradient, SingleKeyIsConstant) {
    Gradient g;
    const GradientColorKey c[] = {{Color(0.2f, 0.4f, 0.6f, 1), 0.5f}};
    const GradientAlphaKey a[] = {{0.3f, 0.5f}};
    ASSERT_TRUE(g.SetKeys(c, a));
    for (float t : {0.0f, 0.5f, 1.0f}) ExpectColor(g.Evaluate(t), Color(0.2f, 0.4f, 0.6f, 0.3f), t);
}

}  // namespace
}  // namespace burrow
