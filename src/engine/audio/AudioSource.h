// AudioSource: plays clips for its object. One main clip (Play / Stop / Pause, loop, time) plus
// any number of overlapping one-shots, each keeping the pitch it started with. Volume and mute
// changes reach every sound of the source at its next Update; pitch and loop reach the main clip.
// Disabling or destroying the source stops its sounds.
//
//   {"type": "AudioSource", "clip": "audio/Dig_loop", "loop": true, "volume": 0.6}
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace burrow {

class AudioBackend;

// Clips are authored by asset path; a clip that will not load fails the field, naming the WAV.
template <>
struct FieldCodec<AudioClip*> {
    static void Read(const Json& j, AudioClip*& v, const ReadContext& c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) c.Fail("expected the asset path of a sound, or null");
        try {
            v = AudioClip::Load(j.get<std::string>());
        } catch (const AssetError& e) {
            c.Fail(std::string("cannot load the sound: ") + e.what());
        }
    }
    static void Write(AudioClip* const& v, Json& j) {
        if (v)
            j = v->path();
        else
            j = nullptr;
    }
};

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 2 = an octave up and twice as fast
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source is enabled
    bool mute = false;        // silent but still playing

    // `clip` from the start (a clip already playing restarts; one-shots go on).
    void Play();
    // The clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // The main clip is playing (not paused, not finished).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    // Null once the voices belong to a backend since replaced.
    AudioBackend* Backend() const;
    float EffectiveVolume() const { return mute ? 0.0f : volume; }
    void Remember();

    VoiceId voice_ = 0;
    uint32_t backendSerial_ = 0;
    float sentVolume_ = 1.0f;
    float sentPitch_ = 1.0f;
    bool sentLoop_ = false;
};

}  // namespace burrow
