// The synthesis toolkit behind burrow-synth: oscillators, seeded noise, envelopes, glides, filters,
// FM and a small room reverb. Everything runs at one fixed rate on float buffers, one sample per
// call, and keeps its own state, so a recipe reads like a patch and renders the same bytes every run.
// Noise never touches std:: random distributions (their output differs between standard libraries).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace burrow::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kDt = 1.0 / kSampleRate;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Whole samples covering `seconds` (rounded up, never negative).
int SamplesFor(double seconds);
// Equal temperament, A4 = MIDI 69 = 440 Hz.
double NoteHz(double midiNote);
double DbToGain(double db);
double GainToDb(double gain);

// Deterministic white noise and small random choices from a splitmix64 stream.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    // Uniform in [-1, 1).
    float White();
    // Uniform in [lo, hi).
    double Uniform(double lo, double hi);
    uint64_t NextBits();

private:
    uint64_t state_;
};

// A phase accumulator; each call returns the current value and advances one sample at `hz`.
// Saw and pulse are band-limited with polyBLEP; the triangle's harmonics fall fast enough as is.
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    float Sine(double hz);
    float Triangle(double hz);
    float Saw(double hz);
    // Pulse of duty `width` (0..1), centred so it carries no DC.
    float Pulse(double hz, double width = 0.5);
    // Sine with its phase pushed by `pm` cycles; the building block of FM.
    float SinePm(double hz, double pm);
    double phase() const { return phase_; }

private:
    double Advance(double hz);
    double phase_;
};

// Two-operator FM: a sine carrier phase-modulated by a sine at `ratio` times its frequency.
// `index` is the modulation depth in radians; bells use non-integer ratios.
class Fm {
public:
    float Next(double hz, double ratio, double index);

private:
    Osc carrier_;
    Osc modulator_;
};

// Attack / decay / sustain / release as a function of time since note-on. The attack is a raised
// cosine of at least 2 ms, the decay falls exponentially (60 dB in `decay` seconds) towards
// `sustain`, and the release starts at `gate` and reaches exactly 0 after `release` seconds.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.0;
    double release = 0.05;
    double gate = 0.2;  // seconds held before the release starts

    float At(double t) const;
    double length() const { return gate + release; }
};

// A percussive envelope: quick attack, exponential fall, a short release that closes at `length`.
Adsr Percussive(double attack, double decay, double length);

// Exponential glide from f0 to f1 over `time` seconds; holds f1 afterwards (and f0 before 0).
double Glide(double f0, double f1, double t, double time);
// Smooth 0..1 ramp (smoothstep) of t across [t0, t1].
double Ramp(double t, double t0, double t1);

// One-pole low/high-pass, 6 dB per octave: gentle smoothing and DC blocking.
class OnePole {
public:
    void SetLowpass(double hz);
    float Lowpass(float x);
    float Highpass(float x);

private:
    double a_ = 1.0;
    double z_ = 0.0;
};

// RBJ-cookbook biquad in transposed direct form II. Coefficients may be set every sample to sweep
// a filter; the state carries over so the sweep stays continuous.
class Biquad {
public:
    static Biquad Lowpass(double hz, double q = 0.70710678);
    static Biquad Highpass(double hz, double q = 0.70710678);
    // Constant 0 dB peak gain band-pass.
    static Biquad Bandpass(double hz, double q);

    void SetLowpass(double hz, double q = 0.70710678);
    void SetHighpass(double hz, double q = 0.70710678);
    void SetBandpass(double hz, double q);
    float Process(float x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// Soft clipping normalised so that Saturate(1, drive) == 1; adds weight to low thumps.
float Saturate(float x, double drive);

// A small Schroeder room (four damped combs into two allpasses), mixed with the dry signal.
struct Room {
    double size = 0.6;       // scales the delay lengths; 1 is a medium room
    double feedback = 0.75;  // comb feedback, sets the tail length (below 1)
    double damp = 0.35;      // high-frequency loss per pass, 0..1
    double wet = 0.25;       // level of the reverberated signal
    double tail = 0.4;       // seconds appended so the tail can ring out
};
Buffer Reverb(const Buffer& dry, const Room& room);

// Adds `src` into `dst` starting at `atSeconds`, growing `dst` as needed.
void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1.0f);

// Calls f(t) once per sample for `seconds`, t in seconds from 0, and collects the results.
template <class F>
Buffer Render(double seconds, F&& f) {
    Buffer out(static_cast<std::size_t>(SamplesFor(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(f(static_cast<double>(i) * kDt));
    return out;
}

}  // namespace burrow::synth
