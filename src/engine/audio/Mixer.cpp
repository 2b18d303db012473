/*
 * Keeps a fixed set of voice slots and turns them either into sound or into plain elapsed time.
 * Start fills a slot and hands out an id; later calls find voices by that id or by owner, and an
 * id that no longer matches does nothing. Mix and Advance are the two ways positions move on: the
 * first while adding samples to the output, the second by arithmetic alone. Both free a voice that
 * has run off the end of a clip without looping, by zeroing its id.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace burrow {

VoiceId Mixer::Start(const VoiceStart& s) {
    // Refused here because later code divides by the frequency, wraps by the length and clamps to
    // samples() - 1 without checking again.
    if (!s.clip || s.clip->samples() <= 0 || s.clip->frequency() <= 0) return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    // Taking over a slot gives it a new id, so the previous holder's id stops matching and its
    // later calls do nothing.
    if (!slot) {
        for (Voice& v : voices_)
            if (!v.loop && (!slot || v.started < slot->started)) slot = &v;
        if (!slot) return 0;
    }
    *slot = Voice{};
    slot->id = nextId_++;
    // 0 marks a free slot, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    slot->clip = s.clip;
    slot->owner = s.owner;
    slot->volume = s.volume;
    slot->scale = s.scale;
    slot->pitch = std::max(0.0f, s.pitch);
    slot->loop = s.loop;
    // At 44100 Hz a start of 0.5 s is frame 22050. A start past the end lands on the last frame, a
    // negative one on frame 0.
    slot->position = std::clamp(static_cast<double>(s.startTime) * s.clip->frequency(), 0.0,
                                static_cast<double>(s.clip->samples() - 1));
    slot->started = ++startCount_;
    return slot->id;
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Stop(VoiceId id) {
    if (Voice* v = Find(id)) v->id = 0;
}

void Mixer::StopOwner(const void* owner) {
    for (Voice& v : voices_)
        if (v.id && v.owner == owner) v.id = 0;
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v.id = 0;
}

void Mixer::SetPaused(VoiceId id, bool p) {
    if (Voice* v = Find(id)) v->paused = p;
}

void Mixer::SetOwnerPaused(const void* owner, bool p) {
    for (Voice& v : voices_)
        if (v.id && v.owner == owner) v.paused = p;
}

void Mixer::SetOwnerVolume(const void* owner, float volume) {
    for (Voice& v : voices_)
        if (v.id && v.owner == owner) v.volume = volume;
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* v = Find(id)) v->pitch = std::max(0.0f, pitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    if (Voice* v = Find(id)) v->loop = loop;
}

void Mixer::Seek(VoiceId id, float seconds) {
    if (Voice* v = Find(id))
        v->position = std::clamp(static_cast<double>(seconds) * v->clip->frequency(), 0.0,
                                 static_cast<double>(v->clip->samples() - 1));
}

bool Mixer::IsActive(VoiceId id) const { return Find(id) != nullptr; }

bool Mixer::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

float Mixer::Time(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? static_cast<float>(v->position / v->clip->frequency()) : 0.0f;
}

int Mixer::ActiveCount() const {
    int n = 0;
    for (const Voice& v : voices_) n += v.id ? 1 : 0;
    return n;
}

// A 44100 Hz clip at pitch 2 on a 48000 Hz output moves 1.8375 clip frames per output frame.
double Mixer::Step(const Voice& v) const {
    return static_cast<double>(v.pitch) * v.clip->frequency() / static_cast<double>(rate_);
}

// Adds to `out` instead of overwriting it, so Mix has to clear the buffer first.
void Mixer::Render(Voice& v, float* out, int frames) const {
    const float* d = v.clip->data().data();
    const long n = v.clip->samples();
    const bool stereo = v.clip->channels() == 2;
    const double step = Step(v);
    const float gain = v.volume * v.scale * masterVolume;
    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        if (pos >= static_cast<double>(n)) {
            if (!v.loop) break;
            // Keeps the overshoot, so the loop has no timing jump: with 100 frames, 101.5 becomes
            // 1.5. fmod also copes with a step longer than the whole clip.
            pos = std::fmod(pos, static_cast<double>(n));
        }
        const long i = static_cast<long>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i));
        // The sample after the last is the first again when looping, else the last held.
        const long j = i + 1 < n ? i + 1 : (v.loop ? 0 : n - 1);
        float l, r;
        if (stereo) {
            l = d[2 * i] + (d[2 * j] - d[2 * i]) * t;
            r = d[2 * i + 1] + (d[2 * j + 1] - d[2 * i + 1]) * t;
        } else {
            l = r = d[i] + (d[j] - d[i]) * t;
        }
        out[2 * f] += l * gain;
        out[2 * f + 1] += r * gain;
        pos += step;
    }
    v.position = pos;
    // Also catches a voice that reaches its end exactly with the block's last frame, so it is not
    // reported active until the next block.
    if (!v.loop && pos >= static_cast<double>(n)) v.id = 0;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    if (paused) return;
    for (Voice& v : voices_)
        if (v.id && !v.paused) Render(v, out, frames);
    // Clamped only after all voices are summed: two at 0.8 make 1.6, which goes out as 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::Advance(int frames) {
    if (paused || frames <= 0) return;
    for (Voice& v : voices_) {
        if (!v.id || v.paused) continue;
        const double n = v.clip->samples();
        v.position += Step(v) * frames;
        if (v.position >= n) {
            if (v.loop)
                v.position = std::fmod(v.position, n);
            else
                v.id = 0;
        }
    }
}

}  // namespace burrow
