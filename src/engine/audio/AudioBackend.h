// Where sounds go. A backend owns the Mixer and guards it: the device backend mixes on SDL's audio
// thread, so every call here takes the device lock; the null backend has no thread and records
// what it is asked to play (the headless runner turns that into trace lines).
#pragma once

#include <string>

#include "engine/audio/Mixer.h"

namespace burrow {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    virtual const char* name() const = 0;
    int outputRate() const { return mixer_.outputRate(); }

    // `sourceName` names the object playing, for the record.
    VoiceId Play(const VoiceStart& v, const std::string& sourceName, bool oneShot);
    void Stop(VoiceId id);
    void StopOwner(const void* owner);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);
    void SetOwnerPaused(const void* owner, bool paused);
    void SetOwnerVolume(const void* owner, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void Seek(VoiceId id, float seconds);
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    float Time(VoiceId id) const;
    int ActiveCount() const;

    // Once a frame: takes in AudioListener's volume and pause; backends without a device clock
    // also move their voices on by `unscaledSeconds`.
    virtual void Update(float unscaledSeconds);

protected:
    explicit AudioBackend(int outputRate) : mixer_(outputRate) {}
    virtual void Lock() const {}
    virtual void Unlock() const {}
    virtual void OnPlay(const VoiceStart& v, const std::string& sourceName, bool oneShot) {
        (void)v, (void)sourceName, (void)oneShot;
    }
    // Moves voices on by real seconds, carrying the fraction of a frame over.
    void AdvanceClock(float seconds);

    Mixer mixer_;

private:
    struct Guard;
    double pendingFrames_ = 0.0;
};

}  // namespace burrow
