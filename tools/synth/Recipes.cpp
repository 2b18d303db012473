// [SECTION] Voices: the few instruments every recipe is built from
// [SECTION] Pickups and rewards, [SECTION] Crowd, [SECTION] Hazards and walls,
// [SECTION] Level end, [SECTION] Boss and finale, [SECTION] Digging loop, [SECTION] Table
//
// Everything is in C major so sounds that overlap in play (coins over pumps over fanfares) agree.
// Each recipe seeds its own noise, so changing one never changes another.
#include "synth/Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth/Finish.h"

namespace burrow::synth {

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Voices

// FM bell; the modulation index falls with the amplitude so the tone mellows as it rings.
Buffer Bell(double hz, double length, double decay, double ratio = 3.5, double index = 2.0) {
    Fm fm;
    const Adsr env = Percussive(0.002, decay, length);
    return Render(length, [&](double t) {
        const double e = env.At(t);
        return e * fm.Next(hz, ratio, index * (0.3 + 0.7 * e));
    });
}

// Chip pluck: a band-limited pulse through a low-pass that closes with the envelope.
Buffer Pluck(double hz, double length, double decay, double width = 0.5, double bright = 6.0) {
    Osc osc;
    Biquad lp;
    const Adsr env = Percussive(0.002, decay, length);
    return Render(length, [&](double t) {
        const double e = env.At(t);
        lp.SetLowpass(hz * (1.0 + bright * e), 0.8);
        return e * lp.Process(osc.Pulse(hz, width));
    });
}

// Brass-like lead: saw and pulse, a filter that opens on the attack and a vibrato that fades in.
Buffer Brass(double hz, double length, double bright = 5.0) {
    Osc saw, pulse, lfo;
    Biquad lp;
    Adsr amp;
    amp.attack = 0.012;
    amp.decay = 0.35;
    amp.sustain = 0.7;
    amp.release = std::min(0.15, length * 0.4);
    amp.gate = length - amp.release;
    const Adsr tone = Percussive(0.02, 0.5, length);
    return Render(length, [&](double t) {
        const double vib = 1.0 + 0.004 * Ramp(t, 0.15, 0.4) * lfo.Sine(5.5);
        const double f = hz * vib;
        lp.SetLowpass(hz * (1.5 + bright * (0.3 + tone.At(t))), 0.9);
        const double x = 0.6 * saw.Saw(f) + 0.4 * pulse.Pulse(f * 1.003, 0.35);
        return amp.At(t) * lp.Process(static_cast<float>(x));
    });
}

// Low thump: a sine gliding down, saturated for weight.
Buffer Thump(double f0, double f1, double glide, double decay, double length, double drive) {
    Osc osc;
    const Adsr env = Percussive(0.003, decay, length);
    return Render(length,
                  [&](double t) { return env.At(t) * Saturate(osc.Sine(Glide(f0, f1, t, glide)), drive); });
}

// White noise shaped by a filter and a percussive envelope.
Buffer NoiseBurst(uint64_t seed, Biquad filter, double attack, double decay, double length) {
    Noise n(seed);
    const Adsr env = Percussive(attack, decay, length);
    return Render(length, [&](double t) { return env.At(t) * filter.Process(n.White()); });
}

// A tiny noise grain with a Hann window; debris, crackle and sand are made of these.
Buffer Grain(Noise& n, double centre, double q, double length) {
    Biquad bp = Biquad::Bandpass(centre, q);
    return Render(length, [&](double t) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * t / length);
        return w * bp.Process(n.White());
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Pickups and rewards

// Coin ping: a short note and a bright one a fourth or fifth above. The game raises the pitch of a
// chain of coins, so the variations stay in the same key and register.
Buffer Star(int v) {
    constexpr std::array<std::array<double, 2>, 4> kNotes = {{{83, 88}, {86, 91}, {88, 93}, {91, 96}}};
    const auto& notes = kNotes[static_cast<size_t>(v) % kNotes.size()];
    auto ping = [](double hz, double length, double decay) {
        Osc sq, sine;
        OnePole soft;
        soft.SetLowpass(7000.0);
        const Adsr env = Percussive(0.002, decay, length);
        return Render(length, [&](double t) {
            return env.At(t) * (0.7 * soft.Lowpass(sq.Pulse(hz, 0.5)) + 0.3 * sine.Sine(hz));
        });
    };
    Buffer out = ping(NoteHz(notes[0]), 0.07, 0.5);
    MixInto(out, ping(NoteHz(notes[1]), 0.3, 0.28), 0.06);
    return out;
}

// Key pickup: two bell strikes a fifth apart with a glint of high noise.
Buffer ClaimGems(int) {
    Buffer out = Bell(NoteHz(88), 0.38, 0.32, 3.5, 1.6);
    MixInto(out, Bell(NoteHz(95), 0.4, 0.34, 3.5, 1.6), 0.07);
    MixInto(out, NoiseBurst(11, Biquad::Highpass(7000.0), 0.002, 0.05, 0.07), 0.07, 0.25f);
    Room room;
    room.size = 0.4;
    room.wet = 0.15;
    room.tail = 0.1;
    return Reverb(out, room);
}

// Sparkly chime: a fast run of high, slightly inharmonic bells over a shimmer.
Buffer KeyCollected(int) {
    constexpr std::array<double, 4> kRun = {96, 100, 103, 108};
    Buffer out;
    for (size_t i = 0; i < kRun.size(); ++i) {
        MixInto(out, Bell(NoteHz(kRun[i]), 0.36, 0.3, 2.76, 0.8), 0.04 * static_cast<double>(i), 0.6f);
    }
    Noise n(12);
    Biquad bp = Biquad::Bandpass(9000.0, 1.5);
    Osc trem;
    const Adsr env = Percussive(0.01, 0.35, 0.45);
    MixInto(
        out,
        Render(0.45,
               [&](double t) { return env.At(t) * (0.6 + 0.4 * trem.Sine(28.0)) * bp.Process(n.White()); }),
        0.0, 0.35f);
    Room room;
    room.size = 0.5;
    room.wet = 0.3;
    room.tail = 0.15;
    return Reverb(out, room);
}

// Bright glissando up two octaves of the pentatonic scale, the top note left ringing.
Buffer GemsCollect(int) {
    constexpr std::array<double, 11> kScale = {84, 86, 88, 91, 93, 96, 98, 100, 103, 105, 108};
    Buffer out;
    for (size_t i = 0; i < kScale.size(); ++i) {
        const bool last = i + 1 == kScale.size();
        MixInto(out, Bell(NoteHz(kScale[i]), last ? 0.5 : 0.28, last ? 0.45 : 0.22, 2.0, 1.2),
                0.03 * static_cast<double>(i), 0.5f);
    }
    Room room;
    room.size = 0.5;
    room.wet = 0.2;
    room.tail = 0.12;
    return Reverb(out, room);
}

// Wooden stick-slip creak: irregular pulses ringing a few body resonances.
Buffer Creak(uint64_t seed, double length, double pitch) {
    Noise n(seed);
    std::array<Biquad, 3> body = {Biquad::Bandpass(620.0 * pitch, 12.0),
                                  Biquad::Bandpass(1150.0 * pitch, 10.0),
                                  Biquad::Bandpass(2300.0 * pitch, 8.0)};
    double phase = 0.0;
    return Render(length, [&](double t) {
        const double rate = (35.0 + 70.0 * t / length) * pitch * (1.0 + 0.25 * n.Uniform(-1.0, 1.0));
        phase += rate * kDt;
        float kick = 0.0f;
        if (phase >= 1.0) {
            phase -= 1.0;
            kick = static_cast<float>(n.Uniform(0.5, 1.0)) * 12.0f;
        }
        const double env = Ramp(t, 0.0, 0.03) * (1.0 - Ramp(t, length - 0.06, length));
        return env * (body[0].Process(kick) + 0.7 * body[1].Process(kick) + 0.4 * body[2].Process(kick));
    });
}

Buffer Sparkle(const double* notes, size_t count, double step, double ring, uint64_t seed) {
    Buffer out;
    for (size_t i = 0; i < count; ++i) {
        MixInto(out, Bell(NoteHz(notes[i]), ring, ring * 0.85, 2.0, 1.0), step * static_cast<double>(i),
                0.5f);
    }
    Noise n(seed);
    Biquad hp = Biquad::Highpass(8000.0);
    const double length = step * static_cast<double>(count) + ring * 0.6;
    const Adsr env = Percussive(0.01, length * 0.8, length);
    Noise flicker(seed + 1);
    const int step12ms = SamplesFor(0.012);
    int sample = 0;
    double level = 0.0;
    MixInto(out,
            Render(length,
                   [&](double t) {
                       // A new random level every 12 ms makes the shimmer glitter instead of hiss.
                       if (sample++ % step12ms == 0) level = flicker.Uniform(0.1, 1.0);
                       return env.At(t) * level * hp.Process(n.White());
                   }),
            0.0, 0.25f);
    return out;
}

// Chest: the lid creaks open, knocks against its hinge, and the treasure sparkles.
Buffer OpenChest(int) {
    Buffer out = Creak(51, 0.38, 1.0);
    MixInto(out, Thump(170.0, 95.0, 0.04, 0.1, 0.14, 1.5), 0.36, 0.8f);
    MixInto(out, NoiseBurst(52, Biquad::Lowpass(900.0), 0.002, 0.05, 0.08), 0.36, 0.5f);
    constexpr std::array<double, 4> kRun = {96, 100, 103, 108};
    MixInto(out, Sparkle(kRun.data(), kRun.size(), 0.035, 0.32, 53), 0.4, 0.9f);
    Room room;
    room.size = 0.5;
    room.wet = 0.2;
    room.tail = 0.15;
    return Reverb(out, room);
}

// The winning chest: a longer, lower creak, a heavier knock, a longer sparkle and a chord swell.
Buffer FinalOpenChest(int) {
    Buffer out = Creak(61, 0.48, 0.85);
    MixInto(out, Thump(150.0, 70.0, 0.05, 0.16, 0.2, 2.0), 0.46, 0.9f);
    MixInto(out, NoiseBurst(62, Biquad::Lowpass(1100.0), 0.002, 0.07, 0.1), 0.46, 0.6f);
    constexpr std::array<double, 6> kRun = {84, 88, 91, 96, 100, 103};
    MixInto(out, Sparkle(kRun.data(), kRun.size(), 0.04, 0.4, 63), 0.5, 0.9f);
    for (double note : {72.0, 76.0, 79.0}) {
        Buffer pad = Brass(NoteHz(note), 0.75, 2.0);
        FadeEdges(pad, 0.12, 0.2);  // a swell, not a blast
        MixInto(out, pad, 0.55, 0.18f);
    }
    Room room;
    room.size = 0.7;
    room.wet = 0.28;
    room.tail = 0.22;
    return Reverb(out, room);
}

// Rising arpeggio of chip plucks with a little room.
Buffer LevelUp(int) {
    constexpr std::array<double, 7> kArp = {72, 76, 79, 84, 88, 91, 96};
    Buffer out;
    for (size_t i = 0; i < kArp.size(); ++i) {
        const bool last = i + 1 == kArp.size();
        MixInto(out, Pluck(NoteHz(kArp[i]), last ? 0.34 : 0.16, last ? 0.3 : 0.13, 0.25, 5.0),
                0.05 * static_cast<double>(i), 0.6f);
    }
    Room room;
    room.size = 0.45;
    room.wet = 0.22;
    room.tail = 0.14;
    return Reverb(out, room);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Crowd

// Rising pop. The game walks the list in order, then repeats the last one pitched up, so the
// variations climb the C major chord: C5 E5 G5 C6.
Buffer Pump(int v) {
    constexpr std::array<double, 4> kNotes = {72, 76, 79, 84};
    const double hz = NoteHz(kNotes[static_cast<size_t>(v) % kNotes.size()]);
    Osc a, b;
    const Adsr env = Percussive(0.002, 0.13, 0.17);
    Buffer out = Render(0.17, [&](double t) {
        const double f = Glide(0.55 * hz, hz, t, 0.035);
        return env.At(t) * (a.Sine(f) + 0.25 * b.Sine(2.0 * f));
    });
    MixInto(out,
            NoiseBurst(140 + static_cast<uint64_t>(v), Biquad::Bandpass(2.0 * hz, 2.0), 0.002, 0.012, 0.02),
            0.0, 0.3f);
    return out;
}

// Squishy pop: a quick falling sine under a wet, wobbling formant of noise.
Buffer Smash(int v) {
    constexpr std::array<double, 4> kFrom = {650, 560, 760, 600};
    constexpr std::array<double, 4> kTo = {150, 130, 180, 140};
    constexpr std::array<double, 4> kWobble = {35, 28, 42, 31};
    const size_t i = static_cast<size_t>(v) % kFrom.size();
    Osc pop, wob;
    const Adsr popEnv = Percussive(0.002, 0.09, 0.12);
    Buffer out =
        Render(0.12, [&](double t) { return popEnv.At(t) * pop.Sine(Glide(kFrom[i], kTo[i], t, 0.05)); });
    Noise n(100 + i);
    Biquad bp;
    const Adsr squelch = Percussive(0.003, 0.14, 0.2);
    MixInto(out,
            Render(0.2,
                   [&](double t) {
                       const double centre =
                           Glide(1800.0, 350.0, t, 0.12) * (1.0 + 0.3 * wob.Sine(kWobble[i]));
                       bp.SetBandpass(centre, 5.0);
                       return squelch.At(t) * bp.Process(n.White());
                   }),
            0.005, 2.0f);
    return out;
}

// Short punchy thwack: a saturated body knock and a crack of band-passed noise.
Buffer Hit(int v) {
    constexpr std::array<double, 4> kBody = {230, 260, 200, 290};
    constexpr std::array<double, 4> kCrack = {2200, 3000, 1700, 3600};
    const size_t i = static_cast<size_t>(v) % kBody.size();
    Osc body;
    const Adsr env = Percussive(0.002, 0.08, 0.1);
    Buffer out = Render(0.1, [&](double t) {
        return env.At(t) * Saturate(body.Sine(Glide(kBody[i], kBody[i] * 0.4, t, 0.04)), 2.0);
    });
    MixInto(out, NoiseBurst(120 + i, Biquad::Bandpass(kCrack[i], 0.9), 0.002, 0.03, 0.05), 0.0, 1.6f);
    return out;
}

// Two-note blips: up for guys joining, down (and sagging) for guys lost.
Buffer GuysAdded(int v) {
    constexpr std::array<std::array<double, 2>, 4> kNotes = {{{79, 84}, {81, 86}, {84, 88}, {76, 81}}};
    const auto& notes = kNotes[static_cast<size_t>(v) % kNotes.size()];
    Buffer out = Pluck(NoteHz(notes[0]), 0.06, 0.08, 0.3, 5.0);
    MixInto(out, Pluck(NoteHz(notes[1]), 0.09, 0.08, 0.3, 5.0), 0.05);
    return out;
}

Buffer GuysRemoved(int v) {
    constexpr std::array<std::array<double, 2>, 4> kNotes = {{{75, 70}, {73, 68}, {70, 66}, {72, 67}}};
    const auto& notes = kNotes[static_cast<size_t>(v) % kNotes.size()];
    auto blip = [](double hz, double sag, double length) {
        Osc tri, pulse;
        Biquad lp = Biquad::Lowpass(hz * 3.0, 0.7);
        const Adsr env = Percussive(0.002, length * 1.2, length);
        return Render(length, [&](double t) {
            const double f = hz * Glide(1.0, sag, t, length);
            return env.At(t) * (0.6 * tri.Triangle(f) + 0.4 * lp.Process(pulse.Pulse(f, 0.4)));
        });
    };
    Buffer out = blip(NoteHz(notes[0]), 1.0, 0.065);
    MixInto(out, blip(NoteHz(notes[1]), 0.94, 0.1), 0.06);
    return out;
}

// Upward boing for a guy leaping into a hole.
Buffer Jump(int) {
    Osc sine, tri;
    const Adsr env = Percussive(0.003, 0.16, 0.2);
    return Render(0.2, [&](double t) {
        const double f = Glide(260.0, 780.0, t, 0.12);
        return env.At(t) * (0.7 * sine.Sine(f) + 0.3 * tri.Triangle(f));
    });
}

// Springy boing: the pitch springs up and wobbles as the spring settles.
Buffer Tramp(int v) {
    constexpr std::array<double, 3> kBase = {170, 210, 250};
    constexpr std::array<double, 3> kRate = {16, 19, 13};
    const size_t i = static_cast<size_t>(v) % kBase.size();
    Osc tri, sine, twang, lfo;
    Biquad bp = Biquad::Bandpass(kBase[i] * 6.0, 4.0);
    const Adsr env = Percussive(0.003, 0.35, 0.42);
    return Render(0.42, [&](double t) {
        const double wobble = 1.0 + 0.18 * std::exp(-t / 0.12) * lfo.Sine(kRate[i]);
        const double f = kBase[i] * Glide(1.0, 1.9, t, 0.09) * wobble;
        const double x = 0.6 * tri.Triangle(f) + 0.4 * sine.Sine(f) + 0.5 * bp.Process(twang.Saw(f));
        return env.At(t) * x;
    });
}

// Bubbly bloop: three bubbles, each a sine whose pitch shoots up as it pops.
Buffer Multiply(int) {
    constexpr std::array<double, 3> kFrom = {420, 560, 700};
    Buffer out;
    for (size_t i = 0; i < kFrom.size(); ++i) {
        Osc osc;
        const Adsr env = Percussive(0.002, 0.07, 0.09);
        const double f0 = kFrom[i];
        MixInto(out,
                Render(0.09, [&](double t) { return env.At(t) * osc.Sine(f0 * (1.0 + 1.5 * t / 0.06)); }),
                0.065 * static_cast<double>(i), i == 1 ? 0.8f : 1.0f);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Hazards and walls

// Metallic shing: a noise swoosh through a moving band plus a few inharmonic ringing partials.
Buffer Shing(uint64_t seed, double from, double to, double partialScale, double bend, double length) {
    Noise n(seed);
    Biquad bp;
    const Adsr swoosh = Percussive(0.002, 0.12, std::min(0.16, length));
    Buffer out = Render(length, [&](double t) {
        bp.SetBandpass(Glide(from, to, t, 0.09), 3.0);
        return swoosh.At(t) * bp.Process(n.White());
    });
    constexpr std::array<double, 4> kPartials = {1870, 2930, 4410, 6170};
    constexpr std::array<double, 4> kDecay = {0.38, 0.3, 0.22, 0.15};
    for (size_t k = 0; k < kPartials.size(); ++k) {
        Osc osc;
        const Adsr env = Percussive(0.004, kDecay[k] * length / 0.4, length);
        const double f = kPartials[k] * partialScale;
        MixInto(out,
                Render(length, [&](double t) { return env.At(t) * osc.Sine(f * Glide(bend, 1.0, t, 0.04)); }),
                0.0, 0.3f);
    }
    return out;
}

Buffer SpikeUp(int) { return Shing(21, 1200.0, 6000.0, 1.0, 0.9, 0.4); }
Buffer SpikeDown(int) { return Shing(31, 5000.0, 1000.0, 0.8, 1.06, 0.3); }

// Stone block settling: a low thud and a little gravel.
Buffer PutingWall(int) {
    Buffer out = Thump(110.0, 60.0, 0.05, 0.2, 0.26, 1.5);
    MixInto(out, NoiseBurst(71, Biquad::Lowpass(900.0), 0.002, 0.07, 0.1), 0.0, 0.6f);
    Noise n(72);
    for (int k = 0; k < 6; ++k) {
        const double at = 0.02 + 0.13 * n.Uniform(0.0, 1.0);
        MixInto(out, Grain(n, n.Uniform(1500.0, 3000.0), 1.5, 0.008), at,
                static_cast<float>(0.5 * (1.0 - at / 0.2)));
    }
    return out;
}

// Crumble: a heavier thud, a crack, then debris falling thinner and quieter.
Buffer DestroyWall(int) {
    Buffer out = Thump(130.0, 50.0, 0.08, 0.25, 0.32, 2.0);
    MixInto(out, NoiseBurst(81, Biquad::Lowpass(2000.0), 0.002, 0.1, 0.14), 0.0, 0.7f);
    Noise n(82);
    for (int k = 0; k < 30; ++k) {
        const double u = n.Uniform(0.0, 1.0);
        const double at = 0.03 + 0.5 * u * u;
        const double length = n.Uniform(0.01, 0.035);
        const float gain = static_cast<float>(n.Uniform(0.3, 1.0) * (1.0 - at / 0.6));
        MixInto(out, Grain(n, n.Uniform(700.0, 3500.0), 1.5, length), at, 1.5f * gain);
    }
    return out;
}

// Descending slide whistle with a breath of noise riding on the tone.
Buffer HoleFall(int) {
    Osc tone, octave, lfo;
    Noise n(91);
    Biquad breath;
    Adsr env;
    env.attack = 0.02;
    env.decay = 1.0;
    env.sustain = 1.0;
    env.release = 0.12;
    env.gate = 0.5;
    return Render(0.62, [&](double t) {
        const double f = Glide(1700.0, 380.0, t, 0.55) * (1.0 + 0.012 * lfo.Sine(6.0));
        breath.SetBandpass(f, 6.0);
        const double x = tone.Sine(f) + 0.08 * octave.Sine(2.0 * f) + 0.5 * breath.Process(n.White());
        return env.At(t) * x;
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Level end

struct Note {
    double at;
    double midi;
    double length;
};

Buffer Fanfare(const Note* notes, size_t count, double bellGain, const Room& room) {
    Buffer out;
    for (size_t i = 0; i < count; ++i) {
        const Note& n = notes[i];
        MixInto(out, Brass(NoteHz(n.midi), n.length), n.at, 0.3f);
        if (bellGain > 0.0) {
            MixInto(out, Bell(NoteHz(n.midi + 12), std::min(0.6, n.length + 0.2), 0.4, 2.0, 1.0), n.at,
                    static_cast<float>(bellGain));
        }
    }
    return Reverb(out, room);
}

// Arpeggio C E G, then the C major chord.
Buffer Win(int) {
    constexpr std::array<Note, 7> kNotes = {{{0.0, 72, 0.16},
                                             {0.12, 76, 0.16},
                                             {0.24, 79, 0.16},
                                             {0.38, 72, 0.95},
                                             {0.38, 76, 0.95},
                                             {0.38, 79, 0.95},
                                             {0.38, 84, 0.95}}};
    Room room;
    room.size = 0.7;
    room.wet = 0.22;
    room.tail = 0.3;
    return Fanfare(kNotes.data(), kNotes.size(), 0.25, room);
}

// Ta-ta-ta-taaa on G, landing on C with a sparkle run.
Buffer Win2(int) {
    constexpr std::array<Note, 7> kNotes = {{{0.0, 79, 0.09},
                                             {0.1, 79, 0.09},
                                             {0.2, 79, 0.09},
                                             {0.32, 76, 1.0},
                                             {0.32, 79, 1.0},
                                             {0.32, 84, 1.0},
                                             {0.32, 88, 1.0}}};
    Room room;
    room.size = 0.7;
    room.wet = 0.22;
    room.tail = 0.3;
    Buffer out = Fanfare(kNotes.data(), kNotes.size(), 0.0, room);
    constexpr std::array<double, 4> kRun = {96, 98, 100, 103};
    MixInto(out, Sparkle(kRun.data(), kRun.size(), 0.03, 0.35, 171), 0.32, 0.35f);
    return out;
}

// IV, V, a run up the I chord, and a full C major chord.
Buffer Win3(int) {
    constexpr std::array<Note, 14> kNotes = {{{0.0, 77, 0.2},
                                              {0.0, 81, 0.2},
                                              {0.0, 84, 0.2},
                                              {0.22, 79, 0.2},
                                              {0.22, 83, 0.2},
                                              {0.22, 86, 0.2},
                                              {0.44, 84, 0.1},
                                              {0.52, 88, 0.1},
                                              {0.6, 91, 0.1},
                                              {0.7, 72, 1.15},
                                              {0.7, 76, 1.15},
                                              {0.7, 79, 1.15},
                                              {0.7, 84, 1.15},
                                              {0.7, 88, 1.15}}};
    Room room;
    room.size = 0.8;
    room.wet = 0.25;
    room.tail = 0.35;
    Buffer out = Fanfare(kNotes.data(), kNotes.size(), 0.2, room);
    constexpr std::array<double, 5> kRun = {96, 100, 103, 108, 112};
    MixInto(out, Sparkle(kRun.data(), kRun.size(), 0.035, 0.4, 181), 0.7, 0.3f);
    return out;
}

// Descending minor wah-wah (G, E flat, D, C): each note's filter opens and closes, the last note
// wobbles twice and sags.
Buffer Fail(int) {
    constexpr std::array<double, 4> kNotes = {67, 63, 62, 60};
    constexpr std::array<double, 4> kLength = {0.28, 0.28, 0.28, 0.8};
    Buffer out;
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const double hz = NoteHz(kNotes[i]);
        const double length = kLength[i];
        const bool last = i + 1 == kNotes.size();
        Osc saw, pulse, lfo;
        Biquad lp;
        Adsr amp;
        amp.attack = 0.02;
        amp.decay = 0.5;
        amp.sustain = 0.8;
        amp.release = last ? 0.2 : 0.06;
        amp.gate = length - amp.release;
        MixInto(out,
                Render(length,
                       [&](double t) {
                           // Scoop up into the note like a trombone, and sag at the end of the last one.
                           double f = hz * Glide(0.97, 1.0, t, 0.05);
                           if (last)
                               f *= Glide(1.0, 0.94, t - 0.45, 0.35) *
                                    (1.0 + 0.015 * Ramp(t, 0.1, 0.3) * lfo.Sine(5.0));
                           const double wah = last ? 0.5 - 0.5 * std::cos(2.0 * kPi * 2.0 * t / length)
                                                   : std::sin(kPi * std::min(t / length, 1.0));
                           lp.SetLowpass(350.0 + 1600.0 * wah, 3.0);
                           const double x = 0.6 * saw.Saw(f) + 0.4 * pulse.Pulse(f, 0.3);
                           return amp.At(t) * lp.Process(static_cast<float>(x));
                       }),
                0.3 * static_cast<double>(i));
    }
    Room room;
    room.size = 0.5;
    room.wet = 0.15;
    room.tail = 0.15;
    return Reverb(out, room);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Boss and finale

// Low heavy thump with a burst of noise and a smack on top. Phone speakers barely play the sub,
// so a mid knock carries the weight there.
Buffer BigBossPunch(int v) {
    constexpr std::array<double, 3> kFrom = {120, 105, 135};
    constexpr std::array<double, 3> kTo = {42, 38, 48};
    constexpr std::array<double, 3> kBurst = {1200, 900, 1600};
    const size_t i = static_cast<size_t>(v) % kFrom.size();
    Buffer out = Thump(kFrom[i], kTo[i], 0.12, 0.4, 0.45, 2.5);
    MixInto(out, Thump(kFrom[i] * 2.4, kFrom[i], 0.05, 0.09, 0.12, 3.0), 0.0, 0.5f);
    MixInto(out, NoiseBurst(110 + i, Biquad::Lowpass(kBurst[i]), 0.002, 0.14, 0.2), 0.0, 1.6f);
    MixInto(out, NoiseBurst(115 + i, Biquad::Bandpass(3500.0, 1.0), 0.002, 0.02, 0.04), 0.0, 1.0f);
    return out;
}

// Drum roll speeding up under a rising noise sweep, ending on an accent.
Buffer FinalStart(int) {
    Noise n(241);
    Buffer out;
    auto snare = [&](double gain) {
        Buffer hit = NoiseBurst(n.NextBits(), Biquad::Bandpass(2200.0, 0.7), 0.002, 0.06, 0.08);
        Osc body;
        const Adsr env = Percussive(0.002, 0.04, 0.06);
        MixInto(hit, Render(0.06, [&](double t) { return env.At(t) * body.Sine(190.0); }), 0.0, 0.5f);
        for (float& x : hit) x *= static_cast<float>(gain);
        return hit;
    };
    for (double t = 0.0; t < 1.1;) {
        MixInto(out, snare(0.35 + 0.5 * t / 1.1), t);
        t += 0.11 - 0.075 * t / 1.1;
    }
    MixInto(out, snare(1.2), 1.15);
    Noise riserNoise(242);
    Biquad bp;
    Osc sine;
    MixInto(out,
            Render(1.2,
                   [&](double t) {
                       bp.SetBandpass(Glide(300.0, 6000.0, t, 1.2), 2.0);
                       const double x = 1.2 * bp.Process(riserNoise.White()) +
                                        0.15 * sine.Sine(Glide(150.0, 600.0, t, 1.2));
                       return Ramp(t, 0.0, 1.1) * (1.0 - Ramp(t, 1.14, 1.2)) * x;
                   }),
            0.0, 0.6f);
    return out;
}

// Three bursts, each a soft boom followed by a spray of crackles.
Buffer Fireworks(int) {
    constexpr std::array<double, 3> kBursts = {0.0, 0.3, 0.62};
    Noise n(251);
    Buffer out;
    for (size_t b = 0; b < kBursts.size(); ++b) {
        const double at = kBursts[b];
        MixInto(out, NoiseBurst(n.NextBits(), Biquad::Lowpass(700.0), 0.003, 0.15, 0.2), at, 2.5f);
        MixInto(out, Thump(160.0, 60.0, 0.05, 0.12, 0.15, 2.0), at, 0.7f);
        for (int k = 0; k < 70; ++k) {
            const double u = n.Uniform(0.0, 1.0);
            const double when = at + 0.06 + 0.4 * u;
            // Mostly faint ticks with a few loud snaps: that spread is what reads as crackle.
            const double snap = n.Uniform(0.0, 1.0);
            const float gain = static_cast<float>((0.1 + 0.9 * snap * snap * snap) * (1.0 - 0.6 * u));
            MixInto(out, Grain(n, n.Uniform(2000.0, 8000.0), 0.7, n.Uniform(0.003, 0.005)), when,
                    1.6f * gain);
        }
    }
    Room room;
    room.size = 0.9;
    room.wet = 0.3;
    room.tail = 0.3;
    return Reverb(out, room);
}

// Big impact: a sub drop, a wide noise burst and a crack, in a large room.
Buffer Fitality(int) {
    Buffer out = Thump(160.0, 34.0, 0.25, 0.9, 1.0, 2.0);
    MixInto(out, Thump(380.0, 140.0, 0.08, 0.2, 0.25, 3.0), 0.0, 0.45f);
    MixInto(out, NoiseBurst(261, Biquad::Lowpass(2500.0), 0.002, 0.25, 0.35), 0.0, 1.2f);
    MixInto(out, NoiseBurst(262, Biquad::Highpass(3000.0), 0.002, 0.02, 0.04), 0.0, 0.4f);
    Room room;
    room.size = 1.0;
    room.wet = 0.25;
    room.tail = 0.25;
    return Reverb(out, room);
}

// Airy swell: band-passed noise whose band drifts up and back, with a thin high breath.
Buffer Wind(int) {
    constexpr double kLength = 1.4;
    Noise n(281);
    OnePole pink;
    pink.SetLowpass(1500.0);
    Biquad bp, air = Biquad::Highpass(4000.0);
    Osc drift;
    return Render(kLength, [&](double t) {
        const double centre = 450.0 + 900.0 * std::sin(kPi * t / kLength) + 120.0 * drift.Sine(0.7);
        bp.SetBandpass(centre, 1.0);
        const float w = n.White();
        const double x = 2.5 * bp.Process(pink.Lowpass(w)) + 0.15 * air.Process(w);
        return Ramp(t, 0.0, 0.45) * (1.0 - Ramp(t, 0.6, kLength)) * x;
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Digging loop

// Sand under the finger: a steady hiss, dense random grains and a low scrape whose wobble repeats
// a whole number of times per loop, so the seam lands on the same phase of it.
Buffer Dig(int) {
    constexpr double kLoop = 1.5;
    constexpr double kLength = kLoop + kLoopCrossfade;
    Noise n(301);
    Biquad hissBand = Biquad::Bandpass(3500.0, 0.8);
    Biquad scrapeLp = Biquad::Lowpass(700.0, 0.9);
    OnePole soft;
    soft.SetLowpass(9000.0);
    Biquad rumbleCut = Biquad::Highpass(150.0);
    Osc wobble;
    Buffer out = Render(kLength, [&](double) {
        const double hiss = 0.25 * hissBand.Process(n.White());
        const double scrape = 0.9 * scrapeLp.Process(n.White()) * (0.6 + 0.4 * wobble.Sine(4.0 / kLoop));
        return hiss + scrape;
    });
    Noise g(302);
    const int grains = static_cast<int>(60.0 * kLength);
    for (int k = 0; k < grains; ++k) {
        const double length = g.Uniform(0.004, 0.02);
        const double at = g.Uniform(0.0, kLength - length);
        MixInto(out, Grain(g, g.Uniform(1500.0, 6000.0), 1.2, length), at,
                static_cast<float>(g.Uniform(0.3, 1.2)));
    }
    for (float& x : out) x = rumbleCut.Process(soft.Lowpass(x));
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Table

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> kAll = {
        {"claimGems", 0, false, ClaimGems},
        {"KeyCollected", 0, false, KeyCollected},
        {"SpikeUp", 0, false, SpikeUp},
        {"SpikeDown", 0, false, SpikeDown},
        {"Jump", 0, false, Jump},
        {"OpenChest", 0, false, OpenChest},
        {"FinalOpenChest", 0, false, FinalOpenChest},
        {"PutingWall", 0, false, PutingWall},
        {"DestroyWall", 0, false, DestroyWall},
        {"HoleFall", 0, false, HoleFall},
        {"Smash", 4, false, Smash},
        {"BigBossPunch", 3, false, BigBossPunch},
        {"Hit", 4, false, Hit},
        {"Multiply", 0, false, Multiply},
        {"Pump", 4, false, Pump},
        {"Star", 4, false, Star},
        {"Win", 0, false, Win},
        {"Win2", 0, false, Win2},
        {"Win3", 0, false, Win3},
        {"LevelUp", 0, false, LevelUp},
        {"Fail", 0, false, Fail},
        {"GuysRemoved", 4, false, GuysRemoved},
        {"GuysAdded", 4, false, GuysAdded},
        {"Tramp", 3, false, Tramp},
        {"FinalStart", 0, false, FinalStart},
        {"fireworks", 0, false, Fireworks},
        {"fitality", 0, false, Fitality},
        {"gemsCollect", 0, false, GemsCollect},
        {"Wind", 0, false, Wind},
        {"Dig", 0, true, Dig},
    };
    return kAll;
}

}  // namespace burrow::synth
