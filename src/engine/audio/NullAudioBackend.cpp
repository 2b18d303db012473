/*
 * Moves voices on by the frame time it is given, and turns a started sound into a PlayRecord.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace burrow {

void NullAudioBackend::Update(float unscaledSeconds) {
    AudioBackend::Update(unscaledSeconds);
    AdvanceClock(unscaledSeconds);
}

void NullAudioBackend::OnPlay(const VoiceStart& v, const std::string& sourceName, bool oneShot) {
    if (!keepPlays && !onPlay) return;
    // When plays are not kept, last_ is overwritten by each sound, so onPlay must copy what it
    // wants to keep.
    PlayRecord& r = keepPlays ? plays.emplace_back() : last_;
    r.clip = v.clip->name();
    r.source = sourceName;
    r.pitch = v.pitch;
    r.volume = v.volume * v.scale;
    r.time = Time::time;
    r.frame = Time::frameCount;
    r.oneShot = oneShot;
    r.loop = v.loop;
    if (onPlay) onPlay(r);
}

}  // namespace burrow
