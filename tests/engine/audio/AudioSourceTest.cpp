/*
 * Checks how a sound source starts, steers and ends its voices on the current audio backend. The
 * null backend plays nothing aloud: it records each play and mixes samples on request, so the
 * tests can compare exact numbers. A source must have a backend before it plays, and changes to
 * its volume or mute reach a running voice when a frame updates the source. The listener, the
 * clock and the backend pointer are static, so the fixture sets them up anew for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "AudioTestKit.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        backend = &owned;
        Audio::SetBackend(backend);
        World::SetCurrent(&world);
        RegisterAudioSubsystem(world);
    }
    // These statics outlive the fixture, so they are put back and the backend pointer is cleared
    // before the backend member is destroyed.
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        Audio::SetBackend(nullptr);
    }

    // A source on an object named `name`, configured before it wakes.
    AudioSource* Source(const char* name, AudioClip* clip, bool playOnAwake = false) {
        GameObject* go = world.CreateObject(name);
        // Inactive while the fields are set. Waking happens at SetActive(true), so playOnAwake and
        // the clip are already there when the source looks at them.
        go->SetActive(false);
        AudioSource* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        go->SetActive(true);
        return s;
    }
    // The backend writes interleaved stereo, so left sample i is out[2 * i]. Each call also moves
    // the voices on by that many samples, which later checks of the position depend on.
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(2 * frames));
        backend->Render(out.data(), frames);
        std::vector<float> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = out[static_cast<size_t>(2 * i)];
        return left;
    }

    NullAudioBackend owned;
    World world;
    NullAudioBackend* backend = nullptr;
    // 0.1 s at the output rate.
    AudioClip tenth = MonoClip("Tenth", 4800, 48000, [](int) { return 0.5f; });
    // Each sample's value tells its index. Dividing by 8192, a power of two, is exact in a float,
    // so a mix can be traced back to the samples it was made from.
    AudioClip ramp = MonoClip("Ramp", 4800, 48000, [](int i) { return static_cast<float>(i) / 8192.0f; });
};

}  // namespace

TEST_F(AudioSourceTest, TheNullBackendRecordsEveryPlayWithItsPitchAndVolume) {
    std::vector<std::string> seen;
    backend->onPlay = [&](const PlayRecord& r) { seen.push_back(r.clip + "@" + r.source); };
    AudioSource* s = Source("Player", &tenth);
    s->pitch = 1.5f;
    s->volume = 0.8f;
    // Set by hand, so the record can be checked for stamping both the time and the frame of the
    // play.
    Time::time = 12.5f;
    Time::frameCount = 750;
    s->Play();
    s->PlayOneShot(&ramp, 0.5f);
    ASSERT_EQ(backend->plays.size(), 2u);
    const PlayRecord& a = backend->plays[0];
    EXPECT_EQ(a.clip, "Tenth");
    EXPECT_EQ(a.source, "Player");
    EXPECT_EQ(a.pitch, 1.5f);
    EXPECT_EQ(a.volume, 0.8f);
    EXPECT_EQ(a.time, 12.5f);
    EXPECT_EQ(a.frame, 750);
    EXPECT_FALSE(a.oneShot);
    const PlayRecord& b = backend->plays[1];
    EXPECT_EQ(b.clip, "Ramp");
    // A one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(b.volume, 0.4f);
    EXPECT_TRUE(b.oneShot);
    EXPECT_EQ(seen, (std::vector<std::string>{"Tenth@Player", "Ramp@Player"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource* s = Source("Music", &tenth, true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(backend->plays.size(), 1u);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Disabling ends the voice and does not merely pause it, so nothing is left active in the
    // backend.
    EXPECT_EQ(backend->ActiveCount(), 0);
    // playOnAwake applies each time the source is enabled, not just the first.
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    world.DestroyImmediate(s->gameObject);
    EXPECT_EQ(backend->ActiveCount(), 0);
}

TEST_F(AudioSourceTest, ClipsEndInRealTimeAndLoopsGoOn) {
    AudioSource* once = Source("Once", &tenth);
    AudioSource* looped = Source("Looped", &tenth);
    looped->loop = true;
    once->Play();
    looped->Play();
    Time::timeScale = 0.0f;  // sound runs on real time, paused game or not
    // The clip lasts 0.1 s, which is six frames of 1/60 s. After five it is still playing; after
    // seven it has ended, and the looped one has wrapped to 7/60 - 0.1, about 0.017 s.
    for (int i = 0; i < 5; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 5.0f / 60.0f, 1e-4f);
    for (int i = 0; i < 2; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 7.0f / 60.0f - 0.1f, 1e-4f) << "wrapped round";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndKeepThePitchTheyStartedWith) {
    // No main clip: PlayOneShot brings its own.
    AudioSource* s = Source("Digger", nullptr);
    s->PlayOneShot(&ramp);
    // Moves the first one-shot on to sample 10, so the two voices can be told apart in the mix.
    Render(10);
    s->pitch = 2.0f;
    // Passes the new pitch on; the voice already running must ignore it.
    s->Update();
    s->PlayOneShot(&ramp);
    // The first voice steps by one sample and the second, at pitch 2, by two. At k = 3 the mix is
    // sample 13 plus sample 6 of the ramp.
    const std::vector<float> out = Render(10);
    for (int k = 0; k < 10; ++k)
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(k)], ramp.data()[static_cast<size_t>(10 + k)] +
                                                          ramp.data()[static_cast<size_t>(2 * k)])
            << k;
    EXPECT_EQ(backend->ActiveCount(), 2);
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the main clip";
    s->Stop();
    EXPECT_EQ(backend->ActiveCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerReachSoundsAlreadyPlaying) {
    AudioSource* s = Source("Gem", &tenth);
    s->Play();
    EXPECT_EQ(Render(1)[0], 0.5f);
    s->volume = 0.5f;
    // A frame of no length runs the update that hands the volume to the voice, without moving the
    // clock.
    world.Frame(0.0f);
    EXPECT_EQ(Render(1)[0], 0.25f);
    s->mute = true;
    world.Frame(0.0f);
    EXPECT_EQ(Render(1)[0], 0.0f);
    EXPECT_TRUE(s->isPlaying()) << "muted still plays";
    s->mute = false;
    AudioListener::volume = 0.5f;
    world.Frame(0.0f);
    // Clip, source and listener multiply: 0.5 * 0.5 * 0.5 = 0.125. All are powers of two, so exact
    // comparison holds.
    EXPECT_EQ(Render(1)[0], 0.125f);
    AudioListener::pause = true;
    world.Frame(0.0f);
    const float held = s->time();
    // Neither these 100 samples nor the half second of world time below may move the voice on.
    EXPECT_EQ(Render(100)[99], 0.0f);
    world.Frame(0.5f);
    EXPECT_EQ(s->time(), held) << "the listener's pause holds every voice";
}

TEST_F(AudioSourceTest, PauseUnPauseAndSeek) {
    AudioSource* s = Source("Wind", &tenth);
    s->Play();
    world.Frame(0.05f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Five times the length of the clip. A pause that let time run would have ended it, but it
    // stays at 0.05 s.
    world.Frame(0.5f);
    EXPECT_NEAR(s->time(), 0.05f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    s->SetTime(0.01f);
    EXPECT_NEAR(s->time(), 0.01f, 1e-4f);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f) << "Play starts over";
    EXPECT_EQ(backend->ActiveCount(), 1) << "replacing the main clip, not adding one";
}

TEST_F(AudioSourceTest, VoicesOfAReplacedBackendAreForgotten) {
    AudioSource* s = Source("Old", &tenth);
    s->loop = true;
    s->Play();
    NullAudioBackend next;
    Audio::SetBackend(&next);
    // The source's voice belongs to the earlier backend, so to the new one it counts as not
    // playing.
    EXPECT_FALSE(s->isPlaying());
    // Stop and Update run while the source still remembers a voice of the old backend; neither may
    // reach into either backend with it, and the Play after them starts a new voice in `next`.
    s->Stop();
    s->Update();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(next.ActiveCount(), 1);
    EXPECT_EQ(owned.ActiveCount(), 1) << "the old backend's voice is its owner's business";
    // `next` is destroyed at the end of this test, before the fixture's world, so the source ends
    // its voice there and the fixture's backend is put back first.
    s->SetEnabled(false);
    Audio::SetBackend(backend);
}

TEST_F(AudioSourceTest, AuthoredClipsLoadByPathAndBrokenOnesNameFieldAndFile) {
    RegisterAudioComponents();
    ASSERT_NE(TypeRegistry::Find("AudioSource"), nullptr);
    ASSERT_NE(TypeRegistry::Find("AudioListener"), nullptr);

    const std::string oldRoot = Assets::Root();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "burrow_audio_source_test";
    std::filesystem::create_directories(root / "audio");
    auto write = [&](const char* rel, const Bytes& b) {
        std::ofstream f(root / rel, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    write("audio/Win.wav", MonoWav16({100, 200, 300}));
    Bytes bad = MonoWav16({100});
    // One byte short, so the file ends in the middle of its only 16-bit sample.
    bad.resize(bad.size() - 1);
    write("audio/Bad.wav", bad);
    Assets::SetRoot(root.string());

    // Gives the file and the JSON path of the component being read. Errors extend that path with
    // the field, here to "/components/2/clip".
    const ReadContext ctx{"templates/Chest.json", "/components/2", nullptr, nullptr};
    AudioSource s;
    const Json good = Json::parse(R"({"clip": "audio/Win", "volume": 0.7, "pitch": 1.2, "loop": true,
                                      "playOnAwake": false, "mute": true})");
    Reflector r = Reflector::Reader(good, ctx);
    s.Reflect(r);
    // With no extra names allowed, a key in the JSON that Reflect did not read would be reported.
    r.CheckAllUsed({});
    ASSERT_NE(s.clip, nullptr);
    EXPECT_EQ(s.clip->name(), "Win");
    EXPECT_EQ(s.clip->samples(), 3);
    EXPECT_FLOAT_EQ(s.volume, 0.7f);
    EXPECT_TRUE(s.loop && s.mute && !s.playOnAwake);
    // The same Reflect also writes. The clip goes back as the path it was loaded from, not as its
    // name "Win", so the output can be read in again.
    Json back;
    Reflector w = Reflector::Writer(back);
    s.Reflect(w);
    EXPECT_EQ(back["clip"], "audio/Win");

    // A damaged file, a missing one and a value of the wrong type. All three must blame the
    // template that names the clip.
    for (const char* json : {R"({"clip": "audio/Bad"})", R"({"clip": "audio/Nope"})", R"({"clip": 4})"}) {
        AudioSource t;
        const Json j = Json::parse(json);
        Reflector br = Reflector::Reader(j, ctx);
        try {
            t.Reflect(br);
            ADD_FAILURE() << json << " accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "templates/Chest.json");
            EXPECT_EQ(e.jsonPath, "/components/2/clip");
            // The number 4 gives no file name to look for; the other two must mention the path
            // with ".wav" added.
            if (j["clip"].is_string()) {
                EXPECT_NE(e.problem.find(j["clip"].get<std::string>() + ".wav"), std::string::npos) << e.what();
            }
        }
    }
    // The cached clips came from the temporary folder, so they are dropped before the old root
    // returns and the folder is deleted.
    AudioClip::ClearCache();
    Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}
