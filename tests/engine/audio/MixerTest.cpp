/*
 * Drives the Mixer by hand, without a device, and checks the samples it writes. A VoiceStart
 * describes a voice, and Start returns the id through which later calls question or change it.
 * Mixing moves the voices on, so the order and size of the pulls decide where a voice stands at
 * the next check. The replaced global operator new feeds one counter, which the last test reads
 * before and after mixing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/Mixer.h"

namespace {
// Runs on for the whole executable and is never reset, so only the difference between two readings
// means something.
size_t g_allocations = 0;
}

// Counts every global operator new in this executable, for the mixing-allocates-nothing test.
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like running out of memory here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both forms of delete have to hand it to free. The default array
// forms end up here as well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace burrow;
using namespace burrow::testkit;

namespace {

// The output is interleaved left, right, so `frames` frames need twice as many floats. Each call
// continues where the previous one stopped.
std::vector<float> Left(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    m.Mix(out.data(), frames);
    std::vector<float> l(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "a mono clip sounds the same on both sides";
        l[static_cast<size_t>(i)] = out[2 * i];
    }
    return l;
}

}  // namespace

TEST(Mixer, PitchScalesTheLengthAndReadsTheClipAtThatRate) {
    const AudioClip ramp = MonoClip("ramp", 64, 48000, [](int i) { return static_cast<float>(i) / 64.0f; });
    // Powers of two keep 64 / pitch and k * pitch exact, which allows comparing for equality. At
    // pitch 4 the clip lasts 16 frames and frame 3 reads sample 12.
    for (float pitch : {1.0f, 2.0f, 4.0f}) {
        Mixer m(48000);
        VoiceStart v;
        v.clip = &ramp;
        v.pitch = pitch;
        const VoiceId id = m.Start(v);
        const int length = static_cast<int>(64 / pitch);
        // 80 frames outlast even the 64 of pitch 1, so the silence after the end is checked at
        // every pitch.
        const std::vector<float> out = Left(m, 80);
        for (int k = 0; k < 80; ++k) {
            const float expected = k < length ? ramp.data()[static_cast<size_t>(k * pitch)] : 0.0f;
            ASSERT_EQ(out[static_cast<size_t>(k)], expected) << "pitch " << pitch << " frame " << k;
        }
        EXPECT_FALSE(m.IsActive(id)) << "a finished one-shot frees its voice";
    }
}

TEST(Mixer, SlowPitchAndLowClipRatesInterpolateBetweenSamples) {
    // Squares instead of a straight ramp tell linear interpolation from a curved one: halfway
    // between 1/256 and 4/256 it gives 2.5/256, where the curve itself has 2.25/256.
    const AudioClip ramp = MonoClip("ramp", 16, 48000, [](int i) { return static_cast<float>(i * i) / 256.0f; });
    const AudioClip lowRate = MonoClip("low", 16, 24000, [](int i) { return static_cast<float>(i * i) / 256.0f; });
    for (const AudioClip* clip : {&ramp, &lowRate}) {
        Mixer m(48000);
        VoiceStart v;
        v.clip = clip;
        v.pitch = clip == &ramp ? 0.5f : 1.0f;  // the same half step either way
        const VoiceId id = m.Start(v);
        const std::vector<float> out = Left(m, 16);
        // 16 output frames at half a step cover 8 clip samples. Time counts in the clip's own
        // seconds, hence the division by the clip's rate and not the mixer's.
        EXPECT_FLOAT_EQ(m.Time(id), 8.0f / static_cast<float>(clip->frequency()));
        const std::vector<float> rest = Left(m, 24);
        const float* d = clip->data().data();
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(out[static_cast<size_t>(2 * k)], d[k]);
            EXPECT_FLOAT_EQ(out[static_cast<size_t>(2 * k + 1)], (d[k] + d[k + 1]) / 2.0f);
        }
        // rest[15] is output frame 31, at clip position 15.5, where there is no sample 16 to blend
        // with.
        EXPECT_EQ(rest[15], d[15]) << "past the last sample it holds it, it does not wrap";
        EXPECT_EQ(rest[16], 0.0f) << "twice the clip's frames, then silence";
        EXPECT_FALSE(m.IsActive(id));
    }
}

TEST(Mixer, StereoClipsKeepTheirSides) {
    const AudioClip st("st", 2, 48000, {0.1f, -0.1f, 0.2f, -0.2f});
    Mixer m;
    VoiceStart v;
    v.clip = &st;
    m.Start(v);
    float out[6];
    m.Mix(out, 3);
    EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f, 0.0f, 0.0f}));
}

TEST(Mixer, LoopsWrapAroundTheClip) {
    // i + 1 keeps every sample above zero, so a gap of silence at the seam cannot pass for a
    // sample.
    const AudioClip c = MonoClip("c", 10, 48000, [](int i) { return static_cast<float>(i + 1) / 16.0f; });
    Mixer m;
    VoiceStart v;
    v.clip = &c;
    v.loop = true;
    const VoiceId id = m.Start(v);
    const std::vector<float> out = Left(m, 25);
    for (int k = 0; k < 25; ++k) EXPECT_EQ(out[static_cast<size_t>(k)], c.data()[static_cast<size_t>(k % 10)]) << k;
    EXPECT_TRUE(m.IsActive(id));
    // 25 frames are two passes of 10 and 5 more: the time is the position in the clip, not the
    // total played.
    EXPECT_FLOAT_EQ(m.Time(id), 5.0f / 48000.0f);
    // Between the last sample and the first, a loop reads across the seam.
    m.Seek(id, 9.0f / 48000.0f);
    m.SetPitch(id, 0.5f);
    // Frame 0 reads sample 9 and frame 1 reads position 9.5, so it blends 10/16 with 1/16 into
    // 5.5/16.
    const std::vector<float> seam = Left(m, 2);
    EXPECT_FLOAT_EQ(seam[1], (c.data()[9] + c.data()[0]) / 2.0f);
    m.SetLoop(id, false);
    // 40 frames at half a step cover 20 samples, twice the clip, so the end is reached from any
    // position.
    Left(m, 40);
    EXPECT_FALSE(m.IsActive(id)) << "stops at the end once it no longer loops";
}

TEST(Mixer, VoicesSumAndTheMasterVolumeScalesAndPausesThem) {
    const AudioClip one = MonoClip("one", 100, 48000, [](int) { return 1.0f; });
    Mixer m;
    VoiceStart a;
    a.clip = &one;
    a.scale = 0.25f;
    m.Start(a);
    Left(m, 50);
    VoiceStart b = a;
    b.scale = 0.5f;
    m.Start(b);
    // The first voice has 50 of its 100 frames left and the second starts now, so the sum 0.25 +
    // 0.5 holds for frames 0 to 49.
    const std::vector<float> both = Left(m, 60);
    EXPECT_EQ(both[0], 0.75f);
    EXPECT_EQ(both[49], 0.75f);
    EXPECT_EQ(both[50], 0.5f) << "the first ended after its 100 frames";

    m.masterVolume = 0.5f;
    EXPECT_EQ(Left(m, 1)[0], 0.25f);
    m.paused = true;
    const int before = m.ActiveCount();
    // The remaining voice has played 61 of its 100 frames. If it moved on while paused, these 100
    // frames would end it.
    EXPECT_EQ(Left(m, 100)[99], 0.0f);
    EXPECT_EQ(m.ActiveCount(), before) << "paused voices hold their place";
    m.paused = false;
    EXPECT_EQ(Left(m, 1)[0], 0.25f);

    VoiceStart loud = a;
    loud.scale = 3.0f;
    m.Start(loud);
    // Unclamped this would be (0.5 + 3.0) * 0.5 = 1.75.
    EXPECT_EQ(Left(m, 1)[0], 1.0f) << "the sum is clamped to full scale";
}

TEST(Mixer, AFullMixerStealsTheOldestOneShotButNeverALoop) {
    const AudioClip c = MonoClip("c", 1000, 48000, [](int) { return 0.0f; });
    Mixer m;
    VoiceStart v;
    v.clip = &c;
    std::vector<VoiceId> ids;
    // Nothing is mixed in between, so no voice ends by itself: the one Start too many has to take
    // the place of ids[0].
    for (int i = 0; i < Mixer::kMaxVoices + 1; ++i) ids.push_back(m.Start(v));
    EXPECT_EQ(m.ActiveCount(), Mixer::kMaxVoices);
    EXPECT_FALSE(m.IsActive(ids[0]));
    EXPECT_TRUE(m.IsActive(ids[1]));
    EXPECT_TRUE(m.IsActive(ids.back()));

    m.StopAll();
    v.loop = true;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_NE(m.Start(v), 0u);
    EXPECT_EQ(m.Start(v), 0u) << "refused rather than cutting a loop";
}

TEST(Mixer, MixingAllocatesNothing) {
    const AudioClip c = MonoClip("c", 4800, 44100, [](int i) { return static_cast<float>(i % 100) / 100.0f; });
    Mixer m;
    VoiceStart v;
    v.clip = &c;
    v.loop = true;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        // Pitches of 0.5, 0.55, 0.6 and so on make the loops wrap at different moments, so the
        // wrapping path is covered too.
        v.pitch = 0.5f + 0.05f * static_cast<float>(i);
        m.Start(v);
    }
    std::vector<float> out(2 * 512);
    // Read only after the clip, the voices and the buffer are set up, since building them may
    // allocate.
    const size_t before = g_allocations;
    for (int i = 0; i < 100; ++i) m.Mix(out.data(), 512);
    EXPECT_EQ(g_allocations - before, 0u);
}
