/*
 * Implements the sample-by-sample building blocks that recipes combine into sounds. Oscillators,
 * noise and filters carry state from one call to the next, so they must be called once per output
 * sample and in order, whereas envelopes, glides and ramps depend only on the time passed in.
 * Reverb and MixInto work on whole buffers, usually after the samples have been rendered.
 */
#include "synth/Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace burrow::synth {

int SamplesFor(double seconds) {
    // Written as a negated test so that NaN gives 0 as well as zero and negative durations.
    if (!(seconds > 0.0)) return 0;
    // The small subtraction stops a product that rounding left just above a whole number from
    // gaining an extra sample.
    return static_cast<int>(std::ceil(seconds * kSampleRate - 1e-9));
}

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// A gain of zero has no finite logarithm, so -999 stands for silence.
double GainToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -999.0; }

// ---------------------------------------------------------------------------------------------
// Noise

uint64_t Noise::NextBits() {
    // The increment is odd, so the state visits all 2^64 values before repeating; the shifts and
    // multiplications then scramble it for output without feeding back into it.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Noise::White() {
    // Keeps the top 24 bits and scales by 2^-24. The largest result, 1 - 2^-23, fits a float
    // exactly, so the conversion cannot round up to 1.
    const double u = static_cast<double>(NextBits() >> 40) * (1.0 / 16777216.0);
    return static_cast<float>(u * 2.0 - 1.0);
}

double Noise::Uniform(double lo, double hi) {
    const double u = static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * u;
}

// ---------------------------------------------------------------------------------------------
// Oscillators

namespace {

// Correction for one unit step at phase 0, spread over the sample before and after it.
double PolyBlep(double t, double dt) {
    // Here t is the phase and dt the phase step per sample. Just after the wrap the result rises
    // from -1 to 0, and just before it from 0 to 1. A saw at phase 0 thus becomes -1 - (-1) = 0,
    // the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

// Returns the phase from before the step, so the first sample uses the starting phase. Subtracting
// the floor keeps the phase in 0..1 for negative frequencies too.
double Osc::Advance(double hz) {
    const double p = phase_;
    phase_ += hz * kDt;
    phase_ -= std::floor(phase_);
    return p;
}

float Osc::Sine(double hz) { return static_cast<float>(std::sin(2.0 * kPi * Advance(hz))); }

float Osc::SinePm(double hz, double pm) {
    return static_cast<float>(std::sin(2.0 * kPi * (Advance(hz) + pm)));
}

float Osc::Triangle(double hz) {
    // Offset a quarter cycle so the wave starts at its zero crossing, rising like the sine.
    double p = Advance(hz) + 0.25;
    // Phase 0 becomes 0.25 and gives 1 - 4 * 0.25 = 0; phase 0.25 becomes 0.5 and gives the peak,
    // 1.
    p -= std::floor(p);
    return static_cast<float>(1.0 - 4.0 * std::fabs(p - 0.5));
}

float Osc::Saw(double hz) {
    // Only the correction's width is clamped, not the pitch: the lower bound avoids dividing by
    // zero, and 0.5 keeps PolyBlep's two regions from overlapping.
    const double dt = std::clamp(hz * kDt, 1e-9, 0.5);
    const double p = Advance(hz);
    return static_cast<float>(2.0 * p - 1.0 - PolyBlep(p, dt));
}

float Osc::Pulse(double hz, double width) {
    const double dt = std::clamp(hz * kDt, 1e-9, 0.5);
    const double w = std::clamp(width, 0.05, 0.95);
    const double p = Advance(hz);
    double v = p < w ? 1.0 : -1.0;
    v += PolyBlep(p, dt);
    // Shifts the phase so that the falling edge at p = w lands on 0, where PolyBlep expects a
    // step. It is subtracted because this edge goes down.
    double q = p + 1.0 - w;
    q -= std::floor(q);
    v -= PolyBlep(q, dt);
    // The uncorrected wave averages 2w - 1. At width 0.25 that is -0.5, so the levels become 1.5
    // and -0.5 and average to zero.
    return static_cast<float>(v - (2.0 * w - 1.0));
}

float Fm::Next(double hz, double ratio, double index) {
    const double m = modulator_.Sine(hz * ratio);
    // The index is in radians but SinePm takes cycles, hence the division by 2 pi.
    return carrier_.SinePm(hz, index * m / (2.0 * kPi));
}

// ---------------------------------------------------------------------------------------------
// Envelopes and glides

float Adsr::At(double t) const {
    if (t < 0.0) return 0.0f;
    const double a = std::max(attack, 0.002);
    const double r = std::max(release, 0.002);
    // ln(1000) is 60 dB, so the distance to the sustain level shrinks to a thousandth after the
    // decay time.
    const double k = std::log(1000.0) / std::max(decay, 1e-4);
    auto held = [&](double u) {
        if (u < a) return 0.5 - 0.5 * std::cos(kPi * u / a);
        return sustain + (1.0 - sustain) * std::exp(-k * (u - a));
    };
    if (t < gate) return static_cast<float>(held(t));
    if (t >= gate + r) return 0.0f;
    // The release scales the level held at the gate, so a note let go during its attack fades from
    // where it was instead of jumping.
    const double u = (t - gate) / r;
    // Removing exp(-5) and rescaling makes the curve run from exactly 1 to exactly 0; halfway
    // through it is about 0.076.
    const double fall = (std::exp(-5.0 * u) - std::exp(-5.0)) / (1.0 - std::exp(-5.0));
    return static_cast<float>(held(gate) * fall);
}

Adsr Percussive(double attack, double decay, double length) {
    Adsr e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = 0.0;
    // The release takes 30 ms or 30% of the length, whichever is less: a 0.05 s hit gets 0.015 s
    // of release after a 0.035 s gate.
    e.release = std::min(0.03, length * 0.3);
    e.gate = length - e.release;
    return e;
}

double Glide(double f0, double f1, double t, double time) {
    const double u = time > 0.0 ? std::clamp(t / time, 0.0, 1.0) : 1.0;
    // Equal times give equal ratios: 200 to 800 Hz passes 400 Hz at the midpoint. Both frequencies
    // must be nonzero and of the same sign.
    return f0 * std::pow(f1 / f0, u);
}

double Ramp(double t, double t0, double t1) {
    // An empty or reversed interval becomes a step at t1, which avoids a division by zero.
    if (t1 <= t0) return t >= t1 ? 1.0 : 0.0;
    const double u = std::clamp((t - t0) / (t1 - t0), 0.0, 1.0);
    return u * u * (3.0 - 2.0 * u);
}

// ---------------------------------------------------------------------------------------------
// Filters

void OnePole::SetLowpass(double hz) { a_ = 1.0 - std::exp(-2.0 * kPi * hz * kDt); }

float OnePole::Lowpass(float x) {
    z_ += a_ * (x - z_);
    return static_cast<float>(z_);
}

// This advances the same state as Lowpass, so one object should serve only one of the two per
// sample.
float OnePole::Highpass(float x) { return x - Lowpass(x); }

namespace {

struct Angle {
    double cosw;
    double alpha;
};

Angle AngleFor(double hz, double q) {
    // The ceiling, 19845 Hz, stays below half the sample rate, so the sine and alpha remain
    // positive and the filter stable.
    const double f = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double w = 2.0 * kPi * f * kDt;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowpass(double hz, double q) {
    const Angle g = AngleFor(hz, q);
    const double c = 1.0 - g.cosw;
    Set(c / 2, c, c / 2, 1 + g.alpha, -2 * g.cosw, 1 - g.alpha);
}

void Biquad::SetHighpass(double hz, double q) {
    const Angle g = AngleFor(hz, q);
    const double c = 1.0 + g.cosw;
    Set(c / 2, -c, c / 2, 1 + g.alpha, -2 * g.cosw, 1 - g.alpha);
}

void Biquad::SetBandpass(double hz, double q) {
    const Angle g = AngleFor(hz, q);
    // The numerator cancels at both 0 Hz and half the sample rate, leaving only the band around
    // hz.
    Set(g.alpha, 0, -g.alpha, 1 + g.alpha, -2 * g.cosw, 1 - g.alpha);
}

Biquad Biquad::Lowpass(double hz, double q) {
    Biquad b;
    b.SetLowpass(hz, q);
    return b;
}

Biquad Biquad::Highpass(double hz, double q) {
    Biquad b;
    b.SetHighpass(hz, q);
    return b;
}

Biquad Biquad::Bandpass(double hz, double q) {
    Biquad b;
    b.SetBandpass(hz, q);
    return b;
}

float Biquad::Process(float x) {
    // Order matters: y needs the old z1_, and the next line reads z2_ before it is overwritten.
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

// Drive must not be zero, which would divide zero by zero. Inputs beyond 1 level off at 1 /
// tanh(drive), about 1.31 for a drive of 1.
float Saturate(float x, double drive) { return static_cast<float>(std::tanh(drive * x) / std::tanh(drive)); }

// ---------------------------------------------------------------------------------------------
// Room

Buffer Reverb(const Buffer& dry, const Room& room) {
    // Mutually prime delays (in samples at 44.1 kHz) keep the combs from ringing together.
    constexpr std::array<int, 4> kCombs = {1116, 1188, 1277, 1356};
    constexpr std::array<int, 2> kAllpasses = {556, 441};
    struct Line {
        std::vector<float> buf;
        size_t pos = 0;
        float filt = 0.0f;
    };
    auto make = [&](int base) {
        Line l;
        // The minimum of 8 samples keeps the wrap-around modulo from dividing by zero at tiny room
        // sizes. At size 0.6 the first comb is 669 samples, about 15 ms.
        l.buf.assign(static_cast<size_t>(std::max(8, static_cast<int>(base * room.size))), 0.0f);
        return l;
    };
    std::array<Line, 4> combs;
    std::array<Line, 2> allpasses;
    for (size_t i = 0; i < combs.size(); ++i) combs[i] = make(kCombs[i]);
    for (size_t i = 0; i < allpasses.size(); ++i) allpasses[i] = make(kAllpasses[i]);

    const float fb = static_cast<float>(std::clamp(room.feedback, 0.0, 0.98));
    const float damp = static_cast<float>(std::clamp(room.damp, 0.0, 1.0));
    Buffer out(dry.size() + static_cast<size_t>(SamplesFor(room.tail)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        // Past the end of the dry signal the input is zero, and the delay lines ring out through
        // the tail.
        const float x = i < dry.size() ? dry[i] : 0.0f;
        float sum = 0.0f;
        for (Line& c : combs) {
            // Reads the oldest sample before overwriting its slot. The low-passed copy goes back
            // into the loop, so high frequencies fade faster on each pass, and the feedback cap of
            // 0.98 makes the loop decay.
            const float y = c.buf[c.pos];
            c.filt = y * (1.0f - damp) + c.filt * damp;
            c.buf[c.pos] = x + c.filt * fb;
            c.pos = (c.pos + 1) % c.buf.size();
            sum += y;
        }
        float y = sum * 0.25f;
        // Each stage stores its input plus half the delayed sample and passes on the delayed
        // sample minus the input, turning every echo into a denser train.
        for (Line& a : allpasses) {
            const float b = a.buf[a.pos];
            a.buf[a.pos] = y + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            y = b - y;
        }
        out[i] = x + static_cast<float>(room.wet) * y;
    }
    return out;
}

void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
    // A negative start is moved to 0, so the source is then mixed in whole rather than trimmed. At
    // 0.5 s it begins at sample 22050.
    const size_t at =
        static_cast<size_t>(std::max(0, static_cast<int>(std::lround(atSeconds * kSampleRate))));
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += gain * src[i];
}

}  // namespace burrow::synth
