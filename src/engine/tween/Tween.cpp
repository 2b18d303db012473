/*
 * Implements the tween and sequence handles. Each call looks its record up again by slot and
 * generation, so a handle whose tween has died finds nothing and the call has no effect. Setters
 * write into the record, which TweenManager reads as it steps; jumps such as Restart and Complete
 * are handed to the manager. Sequence methods lay children out on the parent's timeline, which has
 * to be finished before its first step.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace burrow {

namespace {

TweenManager& M() { return TweenManager::Instance(); }

bool IsEuler(TweenKind k) { return k == TweenKind::Rotation || k == TweenKind::LocalRotation; }

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->ease = ease;
    return *this;
}

// Set this before adding the tween to a sequence: Add turns the delay into part of the child's
// start time, and the sequence then drives the child without counting a delay.
Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) {
        if (r->parent && r->parent->started) return *this;  // the sequence's timeline is fixed now
        if (r->parent && loops < 0) loops = 1;              // inside a sequence every child has to end
        r->loops = loops == 0 ? 1 : loops;
        r->loopType = type;
        // The sequence must reach the child's new end. A child starting at 1 s whose loops take
        // 1.5 s stretches a 2 s sequence to 2.5 s; fewer loops never shorten it.
        if (r->parent) r->parent->duration = std::max(r->parent->duration, r->startInParent + r->LoopsTotal());
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Start adds the start value to the end value once, so the flag is ignored after that.
    if (TweenRecord* r = M().Resolve(slot_, generation_); r && !r->started) r->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->target = target;
    return *this;
}

Tween& Tween::SetLink(GameObject* go) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->link = go;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetFrom(float from) { return SetFrom(Color(from, from, from, from)); }

// The fourth component is 0, as in the start values the manager reads from transforms.
Tween& Tween::SetFrom(Vector3 from) { return SetFrom(Color(from, 0.0f)); }

Tween& Tween::SetFrom(Color from) {
    TweenRecord* r = M().Resolve(slot_, generation_);
    if (!r || r->kind == TweenKind::Callback || r->kind == TweenKind::Sequence) return *this;
    r->from = from;
    // Keeps Start from overwriting this with the current value.
    r->hasFrom = true;
    // Start also skips qFrom once hasFrom is set, and rotations that slerp begin from the
    // quaternion, not from the angles.
    if (IsEuler(r->kind) || r->kind == TweenKind::QuatRotation) r->qFrom = Euler(Vector3(from));
    // Shown at once, so the target does not sit at its old value through a delay.
    if (!r->started) M().Apply(*r, 0.0f);
    return *this;
}

// Replaces any earlier callback. Doing so from inside the running callback works, since Invoke has
// moved that one out and keeps the new one.
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) { M().Kill(M().Resolve(slot_, generation_), complete); }

void Tween::Pause() {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) r->playing = false;
}

void Tween::Play() {
    // A tween completed forward stays parked at its end; Restart or PlayBackwards sets it moving
    // again.
    if (TweenRecord* r = M().Resolve(slot_, generation_); r && (!r->complete || r->backwards)) r->playing = true;
}

void Tween::PlayForward() {
    TweenRecord* r = M().Resolve(slot_, generation_);
    if (!r || r->complete) return;
    r->backwards = false;
    r->playing = true;
}

void Tween::PlayBackwards() {
    TweenRecord* r = M().Resolve(slot_, generation_);
    if (!r) return;
    r->backwards = true;
    r->complete = false;
    // At the start, or still in its delay, there is nothing to undo, so the tween stops.
    r->playing = r->started && r->elapsed > 0.0;
}

void Tween::Restart() {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) M().Restart(*r);
}

void Tween::Rewind() {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) M().Rewind(*r);
}

void Tween::Complete() {
    if (TweenRecord* r = M().Resolve(slot_, generation_)) M().CompleteNow(*r);
}

bool Tween::IsActive() const { return M().Resolve(slot_, generation_) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenRecord* r = M().Resolve(slot_, generation_);
    return r && r->playing && !r->complete;
}

bool Tween::IsComplete() const {
    const TweenRecord* r = M().Resolve(slot_, generation_);
    return r && r->complete;
}

// Stays true after a backward run has stopped at the start.
bool Tween::IsBackwards() const {
    const TweenRecord* r = M().Resolve(slot_, generation_);
    return r && r->backwards;
}

float Tween::Elapsed() const {
    const TweenRecord* r = M().Resolve(slot_, generation_);
    // A sequence child holds -1 until its start time is reached; callers see 0.
    return r ? static_cast<float>(std::max(0.0, r->elapsed)) : 0.0f;
}

float Tween::Duration() const {
    const TweenRecord* r = M().Resolve(slot_, generation_);
    return r ? r->duration : 0.0f;
}

// ---- Sequence ----

Sequence& Sequence::Append(Tween t) {
    TweenManager& m = M();
    TweenRecord* s = m.Resolve(slot_, generation_);
    if (s) {
        // Read before Add, which lengthens the sequence. Appending 1 s and then 0.5 s starts the
        // second at 1 and makes the length 1.5; a Join then also starts at 1.
        const float at = s->duration;
        if (m.Add(s, m.Resolve(t), at)) s->lastAppendAt = at;
    }
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    TweenManager& m = M();
    if (TweenRecord* s = m.Resolve(slot_, generation_)) m.Add(s, m.Resolve(t), s->lastAppendAt);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween t) {
    TweenManager& m = M();
    if (TweenRecord* s = m.Resolve(slot_, generation_)) m.Add(s, m.Resolve(t), atTime);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenRecord* s = M().Resolve(slot_, generation_);
    // Only the length grows, so a Join after the gap still lines up with the last appended tween.
    if (s && !s->started) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenRecord* s = M().Resolve(slot_, generation_);
    if (!s || s->started) return *this;
    seconds = std::max(0.0f, seconds);
    // Shifting every child equally keeps the list sorted by start time, which Add's binary search
    // relies on.
    for (TweenRecord* c : s->children) c->startInParent += seconds;
    s->duration += seconds;
    s->lastAppendAt += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    TweenRecord* s = M().Resolve(slot_, generation_);
    return s ? InsertCallback(s->duration, std::move(fn)) : *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    TweenManager& m = M();
    TweenRecord* s = m.Resolve(slot_, generation_);
    if (!s || s->started) return *this;
    // New may grow the pool, but records are held by pointer, so s stays valid.
    TweenRecord* c = m.New(TweenKind::Callback);
    // Stored as the completion callback, so it runs when forward play reaches the child's end, and
    // not on silent or backward moves.
    c->onComplete = std::move(fn);
    // A refused record would otherwise stay active and hold its pool slot.
    if (!m.Add(s, c, atTime)) m.Kill(c, false);
    return *this;
}

}  // namespace burrow
