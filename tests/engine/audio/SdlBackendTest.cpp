// The machines running these tests have no sound card: the device backend has to come up anyway.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "AudioTestKit.h"
#include "engine/audio/SdlAudioBackend.h"

using namespace burrow;
using namespace burrow::testkit;

TEST(SdlAudioBackend, OpeningTheDefaultDeviceNeverFails) {
    SdlAudioBackend b;
    EXPECT_TRUE(b.hasDevice()) << "neither the default device nor the dummy driver opened: " << b.fallbackReason();
    EXPECT_FALSE(b.driver().empty());
}

TEST(SdlAudioBackend, AnUnusableDefaultDeviceFallsBackToTheDummyDriverWhichStillMixes) {
    // An environment naming a driver that does not exist makes the default open fail for certain.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        SdlAudioBackend b;
        EXPECT_TRUE(b.hasDevice());
        EXPECT_EQ(b.driver(), "dummy");
        EXPECT_FALSE(b.fallbackReason().empty());

        const AudioClip tone = MonoClip("tone", 48000, 48000, [](int i) { return (i % 100) / 100.0f; });
        VoiceStart v;
        v.clip = &tone;
        v.loop = true;
        const VoiceId id = b.Play(v, "test", false);
        ASSERT_NE(id, 0u);
        // The dummy device pulls buffers in real time on its own thread.
        // A generous wait: on a loaded machine the device thread may start late.
        const Uint32 deadline = SDL_GetTicks() + 30000;
        while (b.Time(id) == 0.0f && SDL_GetTicks() < deadline) SDL_Delay(5);
        EXPECT_GT(b.Time(id), 0.0f) << "the device callback never mixed";
        b.Update(1.0f / 60.0f);
        EXPECT_TRUE(b.IsActive(id));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closing gives the audio subsystem back";
    unsetenv("SDL_AUDIODRIVER");
}
