/*
 * Runs voice operations under one lock: each call builds a Guard and forwards to the mixer, so a
 * device thread mixing at the same moment never meets a half-made change. The listener's global
 * volume and pause are copied into the mixer at Play and again at Update. AdvanceClock is for
 * backends with no device clock and turns seconds into whole mixer frames.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"

namespace burrow {

// Unlocks in the destructor, after a return value has been computed, so the queries below also
// read the mixer under the lock.
struct AudioBackend::Guard {
    explicit Guard(const AudioBackend& b) : backend(b) { backend.Lock(); }
    ~Guard() { backend.Unlock(); }
    const AudioBackend& backend;
};

VoiceId AudioBackend::Play(const VoiceStart& v, const std::string& sourceName, bool oneShot) {
    VoiceId id;
    {
        Guard g(*this);
        // A sound started before the first Update still hears the listener as it is now.
        mixer_.masterVolume = std::clamp(AudioListener::volume, 0.0f, 1.0f);
        mixer_.paused = AudioListener::pause;
        id = mixer_.Start(v);
    }
    // Called once the lock is released, so an override may call back into the backend without
    // locking twice. A start with no clip is not reported.
    if (v.clip) OnPlay(v, sourceName, oneShot);
    return id;
}

void AudioBackend::Stop(VoiceId id) {
    Guard g(*this);
    mixer_.Stop(id);
}
void AudioBackend::StopOwner(const void* owner) {
    Guard g(*this);
    mixer_.StopOwner(owner);
}
void AudioBackend::StopAll() {
    Guard g(*this);
    mixer_.StopAll();
}
void AudioBackend::SetPaused(VoiceId id, bool paused) {
    Guard g(*this);
    mixer_.SetPaused(id, paused);
}
void AudioBackend::SetOwnerPaused(const void* owner, bool paused) {
    Guard g(*this);
    mixer_.SetOwnerPaused(owner, paused);
}
void AudioBackend::SetOwnerVolume(const void* owner, float volume) {
    Guard g(*this);
    mixer_.SetOwnerVolume(owner, volume);
}
void AudioBackend::SetPitch(VoiceId id, float pitch) {
    Guard g(*this);
    mixer_.SetPitch(id, pitch);
}
void AudioBackend::SetLoop(VoiceId id, bool loop) {
    Guard g(*this);
    mixer_.SetLoop(id, loop);
}
void AudioBackend::Seek(VoiceId id, float seconds) {
    Guard g(*this);
    mixer_.Seek(id, seconds);
}
bool AudioBackend::IsActive(VoiceId id) const {
    Guard g(*this);
    return mixer_.IsActive(id);
}
bool AudioBackend::IsPaused(VoiceId id) const {
    Guard g(*this);
    return mixer_.IsPaused(id);
}
float AudioBackend::Time(VoiceId id) const {
    Guard g(*this);
    return mixer_.Time(id);
}
int AudioBackend::ActiveCount() const {
    Guard g(*this);
    return mixer_.ActiveCount();
}

void AudioBackend::Update(float unscaledSeconds) {
    (void)unscaledSeconds;
    Guard g(*this);
    mixer_.masterVolume = std::clamp(AudioListener::volume, 0.0f, 1.0f);
    mixer_.paused = AudioListener::pause;
}

void AudioBackend::AdvanceClock(float seconds) {
    // Returning here keeps the leftover fraction for the next call that moves.
    if (AudioListener::pause || seconds <= 0.0f) return;
    pendingFrames_ += static_cast<double>(seconds) * mixer_.outputRate();
    // At 22050 Hz, 0.125 s is 2756.25 frames: the mixer moves 2756 and 0.25 is kept, so the fourth
    // such call moves 2757. Dropping the fraction would make voices lag behind real time.
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    Guard g(*this);
    mixer_.Advance(static_cast<int>(whole));
}

}  // namespace burrow
