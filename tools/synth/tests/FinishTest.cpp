#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "synth/Finish.h"

namespace burrow::synth {
namespace {

float MaxAbs(const Buffer& b, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < to; ++i) m = std::max(m, std::fabs(b[i]));
    return m;
}

double Mean(const Buffer& b) {
    double s = 0.0;
    for (float x : b) s += x;
    return s / double(b.size());
}

// A take that would click and thump as is: it starts and stops at full level and sits on a DC offset.
Buffer Clicky() {
    Osc o;
    return Render(0.2, [&](double) { return 0.4 + 0.5 * o.Sine(300.0); });
}

TEST(FinishOneShot, MakesQuietEdgesNoDcAndTheTargetPeak) {
    const Buffer out = FinishOneShot(Clicky());
    const size_t edge = size_t(SamplesFor(0.002));
    EXPECT_LT(GainToDb(MaxAbs(out, 0, edge)), -40.0);
    EXPECT_LT(GainToDb(MaxAbs(out, out.size() - edge, out.size())), -40.0);
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_NEAR(GainToDb(Peak(out)), kPeakDbfs, 0.01);
    EXPECT_LT(std::fabs(Mean(out)), 1e-3);
    // The fades are gradual: near the edges no step between neighbours is much above the sine's own
    // (about 0.04 at this level), where a raw edge would jump by most of full scale.
    const size_t near = size_t(SamplesFor(0.01));
    for (size_t i = 1; i < near; ++i) {
        ASSERT_LT(std::fabs(out[i] - out[i - 1]), 0.1f) << i;
        ASSERT_LT(std::fabs(out[out.size() - i] - out[out.size() - i - 1]), 0.1f) << i;
    }
}

TEST(FinishOneShot, RefusesSilence) {
    EXPECT_THROW(FinishOneShot(Buffer(1000, 0.0f)), std::invalid_argument);
}

TEST(LoopSeam, EndRunsStraightIntoStart) {
    // A slow sine: any seam shows up as a step far larger than its sample-to-sample change.
    Osc o;
    const Buffer take = Render(1.0 + kLoopCrossfade, [&](double) { return o.Sine(3.7); });
    const Buffer loop = LoopSeam(take, kLoopCrossfade);
    const size_t n = take.size() - size_t(SamplesFor(kLoopCrossfade));
    ASSERT_EQ(loop.size(), n);
    EXPECT_EQ(loop.back(), take[n - 1]);
    const float step = std::fabs(loop.front() - loop.back());
    const float natural = std::fabs(take[n] - take[n - 1]);
    EXPECT_LT(step, 2.0f * natural + 1e-4f);
}

TEST(LoopSeam, RefusesATakeTooShortToFold) {
    EXPECT_THROW(LoopSeam(Buffer(size_t(SamplesFor(0.3)), 0.1f), 0.25), std::invalid_argument);
}

TEST(ToPcm16, RoundsAndClamps) {
    const Buffer in = {0.0f, 0.6f / 32767.0f, -0.6f / 32767.0f, 1.0f, -1.0f, 1.5f, -1.5f, 0.25f};
    const std::vector<int16_t> want = {0, 1, -1, 32767, -32767, 32767, -32768, 8192};
    EXPECT_EQ(ToPcm16(in), want);
}

}  // namespace
}  // namespace burrow::synth
