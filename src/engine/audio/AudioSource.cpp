/*
 * Plays clips on the current backend and tracks them in two ways. Play keeps the id of the main
 * voice, while one-shots are known only by their owner pointer; so stop, pause and volume go by
 * owner, and pitch, loop, seek and the queries address the main voice alone. Update compares the
 * public fields with the values last sent and passes on what changed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace burrow {

namespace {
const std::string kNoName;
}

// Null when the backend has changed since this source last played: voice_ then belongs to the old
// backend, and on the new one the same number could name another sound.
AudioBackend* AudioSource::Backend() const {
    return backendSerial_ == Audio::backendSerial() ? Audio::backend() : nullptr;
}

void AudioSource::Remember() {
    sentVolume_ = EffectiveVolume();
    sentPitch_ = pitch;
    sentLoop_ = loop;
}

void AudioSource::Play() {
    AudioBackend* b = Audio::backend();
    // Ends the main voice only; one-shots already started play on.
    if (AudioBackend* old = Backend()) old->Stop(voice_);
    // Cleared before the clip test, so Play without a clip leaves no stale id behind.
    voice_ = 0;
    backendSerial_ = Audio::backendSerial();
    if (!clip) return;
    VoiceStart v;
    v.clip = clip;
    v.owner = this;
    v.volume = EffectiveVolume();
    v.pitch = pitch;
    v.loop = loop;
    voice_ = b->Play(v, gameObject ? gameObject->name : kNoName, false);
    // Every sound of the source shares one volume.
    b->SetOwnerVolume(this, v.volume);
    Remember();
}

void AudioSource::Stop() {
    if (AudioBackend* b = Backend()) b->StopOwner(this);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioBackend* b = Backend()) b->SetOwnerPaused(this, true);
}

void AudioSource::UnPause() {
    if (AudioBackend* b = Backend()) b->SetOwnerPaused(this, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioBackend* b = Audio::backend();
    // The old id has to go before the new serial is adopted, or Backend() would accept it as a
    // voice of the new backend.
    if (backendSerial_ != Audio::backendSerial()) {
        voice_ = 0;
        backendSerial_ = Audio::backendSerial();
    }
    VoiceStart v;
    v.clip = oneShot;
    v.owner = this;
    v.volume = EffectiveVolume();
    // A negative scale counts as 0. It travels apart from the volume, which later owner-wide
    // updates send without it.
    v.scale = std::max(0.0f, volumeScale);
    v.pitch = pitch;
    b->Play(v, gameObject ? gameObject->name : kNoName, true);
    b->SetOwnerVolume(this, v.volume);
    Remember();
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = Backend();
    // A paused main voice counts as not playing, and one-shots are not considered.
    return b && b->IsActive(voice_) && !b->IsPaused(voice_);
}

float AudioSource::time() const {
    AudioBackend* b = Backend();
    return b ? b->Time(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioBackend* b = Backend()) b->Seek(voice_, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Voices carry this object's address as their owner, so they are stopped before it goes.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (EffectiveVolume() != sentVolume_) b->SetOwnerVolume(this, EffectiveVolume());
    if (pitch != sentPitch_) b->SetPitch(voice_, pitch);
    if (loop != sentLoop_) b->SetLoop(voice_, loop);
    Remember();
}

void AudioSource::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("clip", clip);
    r("volume", volume);
    r("pitch", pitch);
    r("loop", loop);
    r("playOnAwake", playOnAwake);
    r("mute", mute);
}

}  // namespace burrow
