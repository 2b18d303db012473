/*
 * Checks the synth's building blocks by measuring the sound they make rather than their internals.
 * Most tests render a buffer from a generator, reduce it to a number such as a mean, a crossing
 * count, an RMS level or one frequency's amplitude, and compare that with theory within a
 * tolerance. Generators and filters carry state from sample to sample, so each test, and each case
 * in a loop, starts with new ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "synth/Dsp.h"

namespace burrow::synth {
namespace {

// RMS of the second half of `b`, past the filter's settling.
double TailRms(const Buffer& b) {
    double s = 0.0;
    for (size_t i = b.size() / 2; i < b.size(); ++i) s += double(b[i]) * b[i];
    // The divisor is the number of samples summed, which is not size / 2 when the size is odd: for
    // 5 samples the loop covers indices 2 to 4, and 5 - 2 = 3.
    return std::sqrt(s / double(b.size() - b.size() / 2));
}

// Amplitude of the component at `hz` in `b` (single-bin DFT over a whole number of cycles).
double Amplitude(const Buffer& b, double hz) {
    std::complex<double> acc = 0.0;
    for (size_t i = 0; i < b.size(); ++i)
        acc += double(b[i]) * std::polar(1.0, -2.0 * kPi * hz * double(i) * kDt);
    // A real sine splits evenly between +hz and -hz, so the sum reaches only half its amplitude
    // times the sample count; the factor 2 restores it.
    return 2.0 * std::abs(acc) / double(b.size());
}

TEST(Noise, SameSeedSameStreamOtherSeedOtherStream) {
    Noise a(7), b(7), c(8);
    int differ = 0;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.White();
        ASSERT_EQ(x, b.White());
        differ += x != c.White();
    }
    EXPECT_GT(differ, 990);
}

TEST(Noise, WhiteIsUniformInRangeAndCentred) {
    Noise n(1);
    double sum = 0.0, sq = 0.0;
    constexpr int kCount = 200000;
    for (int i = 0; i < kCount; ++i) {
        const float x = n.White();
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
        sq += double(x) * x;
    }
    EXPECT_NEAR(sum / kCount, 0.0, 0.01);
    // A uniform value on [-1, 1) has a mean square of 1/3; a generator with the right mean but
    // bunched values would miss it.
    EXPECT_NEAR(sq / kCount, 1.0 / 3.0, 0.01);
}

TEST(Osc, SineHasTheRequestedFrequency) {
    Osc o;
    const Buffer b = Render(1.0, [&](double) { return o.Sine(440.0); });
    int crossings = 0;
    for (size_t i = 1; i < b.size(); ++i) crossings += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
    // Two sign changes per cycle make 880 in a second; the margin covers a crossing gained or lost
    // at the ends.
    EXPECT_NEAR(crossings, 880, 2);
}

TEST(Osc, PulseCarriesNoDcWhateverItsWidth) {
    for (double width : {0.1, 0.25, 0.5, 0.8}) {
        Osc o;
        // 441 Hz fits whole cycles into the second, so no partial cycle shifts the mean. A plain
        // +1/-1 pulse of width 0.1 would average -0.8.
        const Buffer b = Render(1.0, [&](double) { return o.Pulse(441.0, width); });
        double sum = 0.0;
        for (float x : b) sum += x;
        EXPECT_NEAR(sum / double(b.size()), 0.0, 0.005) << "width " << width;
    }
}

TEST(Osc, BandLimitedSawAliasesFarLessThanANaiveOne) {
    // A 3 kHz saw's 11th harmonic (33 kHz) folds back to 11.1 kHz, between two real harmonics; a
    // naive saw has it at 1/11 of the fundamental's level.
    Osc o;
    // In 0.2 s, 3000 Hz makes 600 cycles and 11100 Hz makes 2220, the whole numbers that Amplitude
    // needs.
    const Buffer blep = Render(0.2, [&](double) { return o.Saw(3000.0); });
    double phase = 0.0;
    const Buffer naive = Render(0.2, [&](double) {
        const double v = 2.0 * phase - 1.0;
        phase += 3000.0 * kDt;
        phase -= std::floor(phase);
        return v;
    });
    const double blepAlias = Amplitude(blep, 11100.0) / Amplitude(blep, 3000.0);
    const double naiveAlias = Amplitude(naive, 11100.0) / Amplitude(naive, 3000.0);
    EXPECT_GT(GainToDb(naiveAlias), -25.0);
    EXPECT_LT(GainToDb(blepAlias), -35.0);
}

struct FilterCase {
    const char* name;
    Biquad filter;
    double hz;
    // Allowed gain range; a stopband case uses -200 as its minimum, so in effect only the maximum
    // counts.
    double minDb, maxDb;
};

TEST(Biquad, PassesAndStopsTheRightBands) {
    const FilterCase cases[] = {
        {"lowpass 1k at 100", Biquad::Lowpass(1000.0), 100.0, -0.2, 0.2},
        {"lowpass 1k at 1k", Biquad::Lowpass(1000.0), 1000.0, -3.5, -2.5},
        {"lowpass 1k at 10k", Biquad::Lowpass(1000.0), 10000.0, -200.0, -38.0},
        {"highpass 1k at 100", Biquad::Highpass(1000.0), 100.0, -200.0, -38.0},
        {"highpass 1k at 10k", Biquad::Highpass(1000.0), 10000.0, -0.2, 0.2},
        {"bandpass 1k at 1k", Biquad::Bandpass(1000.0, 2.0), 1000.0, -0.2, 0.2},
        {"bandpass 1k at 100", Biquad::Bandpass(1000.0, 2.0), 100.0, -200.0, -24.0},
        {"bandpass 1k at 10k", Biquad::Bandpass(1000.0, 2.0), 10000.0, -200.0, -24.0},
        {"highpass 15 at 40", Biquad::Highpass(15.0), 40.0, -0.5, 0.0},
    };
    for (const FilterCase& c : cases) {
        Biquad f = c.filter;
        Osc o;
        const Buffer in = Render(0.5, [&](double) { return o.Sine(c.hz); });
        Buffer out = in;
        for (float& x : out) x = f.Process(x);
        const double db = GainToDb(TailRms(out) / TailRms(in));
        EXPECT_GE(db, c.minDb) << c.name;
        EXPECT_LE(db, c.maxDb) << c.name;
    }
}

TEST(Adsr, ShapesTheNoteAndEndsAtExactlyZero) {
    Adsr e;
    e.attack = 0.0;  // asks for an instant attack: it must still take 2 ms
    e.decay = 0.1;
    e.sustain = 0.5;
    e.release = 0.05;
    e.gate = 0.3;
    EXPECT_EQ(e.At(-0.001), 0.0f);
    EXPECT_EQ(e.At(0.0), 0.0f);
    EXPECT_NEAR(e.At(0.001), 0.5f, 0.01f);
    EXPECT_NEAR(e.At(0.002), 1.0f, 0.01f);
    EXPECT_NEAR(e.At(0.2), 0.5f, 0.01f);
    EXPECT_NEAR(e.At(0.3 - 1e-6), e.At(0.3), 1e-4f);  // no jump where the release starts
    EXPECT_LT(e.At(0.3 + 0.049), 0.01f);
    EXPECT_EQ(e.At(0.35), 0.0f);
    EXPECT_EQ(e.At(1.0), 0.0f);
    // Never above 1 and never increasing after the attack.
    float prev = 1.0f;
    for (double t = 0.0025; t < 0.4; t += kDt) {
        const float v = e.At(t);
        ASSERT_LE(v, prev + 1e-6f) << t;
        prev = v;
    }
}

TEST(Glide, IsExponentialBetweenItsEnds) {
    EXPECT_DOUBLE_EQ(Glide(100.0, 400.0, -1.0, 1.0), 100.0);
    // Halfway, 100 * (400 / 100)^0.5 = 200, where a straight line would give 250. Times outside
    // the span hold the nearer end.
    EXPECT_NEAR(Glide(100.0, 400.0, 0.5, 1.0), 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(Glide(100.0, 400.0, 2.0, 1.0), 400.0);
}

TEST(Reverb, AddsADecayingTailAfterTheDrySignal) {
    Buffer impulse(100, 0.0f);
    impulse[0] = 1.0f;
    Room room;
    room.tail = 1.0;
    const Buffer out = Reverb(impulse, room);
    ASSERT_EQ(out.size(), impulse.size() + size_t(SamplesFor(1.0)));
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // the dry path is untouched
    auto energy = [&](double from, double to) {
        double s = 0.0;
        for (int i = SamplesFor(from); i < SamplesFor(to); ++i) s += double(out[size_t(i)]) * out[size_t(i)];
        return s;
    };
    EXPECT_GT(energy(0.02, 0.2), 1e-4);
    EXPECT_LT(energy(0.8, 1.0), energy(0.02, 0.2) * 0.05);
}

TEST(MixInto, GrowsTheDestinationAndAdds) {
    Buffer dst = {1.0f, 1.0f};
    // The start time of one sample shifts the source by one: 1 + 0.5 * 1 = 1.5, then 0 + 0.5 * 2 =
    // 1 in the added slot.
    MixInto(dst, Buffer{1.0f, 2.0f}, 1.0 * kDt, 0.5f);
    EXPECT_EQ(dst, (Buffer{1.0f, 1.5f, 1.0f}));
}

}  // namespace
}  // namespace burrow::synth
