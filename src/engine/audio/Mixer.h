// Mixer: up to kMaxVoices clips playing at once, summed into float stereo at the output rate.
// Each voice walks its clip at pitch * clipRate / outputRate frames per output frame, reading
// between samples by linear interpolation, so pitch and rate conversion are one step. Mixing
// allocates nothing and touches only the voice array, so it can run on the audio device's thread
// (its owner locks around every other call).
#pragma once

#include <array>
#include <cstdint>

namespace burrow {

class AudioClip;

using VoiceId = uint32_t;  // 0: no voice

struct VoiceStart {
    const AudioClip* clip = nullptr;
    const void* owner = nullptr;  // voices of one owner share its volume and are stopped together
    float volume = 1.0f;          // the owner's volume
    float scale = 1.0f;           // this voice's own factor (a one-shot's volumeScale)
    float pitch = 1.0f;
    bool loop = false;
    float startTime = 0.0f;  // seconds into the clip
};

class Mixer {
public:
    static constexpr int kMaxVoices = 32;

    explicit Mixer(int outputRate = 48000) : rate_(outputRate) {}
    int outputRate() const { return rate_; }

    // A full mixer takes over the oldest voice that does not loop; with every voice looping the
    // new one is refused (0).
    VoiceId Start(const VoiceStart& v);
    void Stop(VoiceId id);
    void StopOwner(const void* owner);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);
    void SetOwnerPaused(const void* owner, bool paused);
    void SetOwnerVolume(const void* owner, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void Seek(VoiceId id, float seconds);

    // Still playing or paused (not finished, not stopped).
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Seconds into its clip; 0 once gone.
    float Time(VoiceId id) const;
    int ActiveCount() const;

    // The listener's volume and pause, applied to everything.
    float masterVolume = 1.0f;
    bool paused = false;

    // Writes `frames` interleaved stereo frames (L, R) to `out`, clamped to [-1, 1].
    void Mix(float* out, int frames);
    // Moves every voice on by `frames` output frames without producing sound.
    void Advance(int frames);

private:
    struct Voice {
        VoiceId id = 0;  // 0: free
        const AudioClip* clip = nullptr;
        const void* owner = nullptr;
        double position = 0.0;  // in clip frames
        float volume = 1.0f;
        float scale = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        uint64_t started = 0;  // start order, for stealing
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    double Step(const Voice& v) const;
    void Render(Voice& v, float* out, int frames) const;

    std::array<Voice, kMaxVoices> voices_{};
    int rate_;
    VoiceId nextId_ = 1;
    uint64_t startCount_ = 0;
};

}  // namespace burrow
