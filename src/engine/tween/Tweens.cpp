/*
 * Turns requests for tweens into pooled records and hands back handles to them. A typical factory
 * takes a record from the shared TweenManager, fills in the goal, the duration and any accessors,
 * and wraps it in a handle; the movement itself happens later, in the manager's step. Fade and
 * ColorTo first ask the registered finders for accessors and then build on To. The control calls
 * at the end scan the manager's active list and match records by their target pointer.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace burrow {

Ease Tweens::defaultEase = Ease::OutQuad;

namespace {

TweenManager& M() { return TweenManager::Instance(); }

// Built on first use, so finders can be added from another file's static initialisation whatever
// the order.
std::vector<TweenProperties::AlphaFinder>& alphaFinders() {
    static std::vector<TweenProperties::AlphaFinder> v;
    return v;
}
std::vector<TweenProperties::ColorFinder>& colorFinders() {
    static std::vector<TweenProperties::ColorFinder> v;
    return v;
}

}  // namespace

// ---- TweenProperties ----

void TweenProperties::AddAlphaFinder(AlphaFinder finder) { alphaFinders().push_back(std::move(finder)); }
void TweenProperties::AddColorFinder(ColorFinder finder) { colorFinders().push_back(std::move(finder)); }

// Takes the first finder that both returns true and fills in get and set; a half-filled answer
// falls through to the next. Nothing resets out between tries, so its contents count only when the
// result is true.
bool TweenProperties::FindAlpha(GameObject* go, FloatProperty& out) {
    if (!go) return false;
    for (auto& f : alphaFinders())
        if (f(go, out) && out.get && out.set) return true;
    return false;
}

bool TweenProperties::FindColor(GameObject* go, ColorProperty& out) {
    if (!go) return false;
    for (auto& f : colorFinders())
        if (f(go, out) && out.get && out.set) return true;
    return false;
}

// Tweens made earlier keep their accessors, which were moved into their records.
void TweenProperties::ClearFinders() {
    alphaFinders().clear();
    colorFinders().clear();
}

// ---- transform tweens ----

TweenRecord* Tweens::TransformTween(TweenKind kind, Transform* t, Vector4 to, float duration, const char* what) {
    // Returns null after a warning naming the calling factory, so callers must check the record
    // before setting extra fields on it.
    if (!t) {
        Debug::LogWarning(std::string("Tweens::") + what + ": no transform given");
        return nullptr;
    }
    TweenRecord* r = M().New(kind);
    r->transform = t;
    // The target is the Transform's address, while Fade and ColorTo use the GameObject's, so Kill
    // needs the matching pointer for each.
    r->target = t;
    r->to = to;
    r->duration = std::max(0.0f, duration);
    return r;
}

Tween Tweens::Move(Transform* t, Vector3 to, float duration) {
    return M().HandleOf(TransformTween(TweenKind::Position, t, Vector4(to, 0.0f), duration, "Move"));
}

Tween Tweens::MoveLocal(Transform* t, Vector3 to, float duration) {
    return M().HandleOf(TransformTween(TweenKind::LocalPosition, t, Vector4(to, 0.0f), duration, "MoveLocal"));
}

Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
    return M().HandleOf(TransformTween(TweenKind::Scale, t, Vector4(to, 0.0f), duration, "Scale"));
}

Tween Tweens::Scale(Transform* t, float to, float duration) { return Scale(t, Vector3(to), duration); }

Tween Tweens::Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration) {
    TweenRecord* r = TransformTween(TweenKind::Jump, t, Vector4(to, 0.0f), duration, "Jump");
    if (r) {
        r->jumpPower = jumpPower;
        // At least one hop: a count of 0 or -2 becomes 1.
        r->numJumps = std::max(1, numJumps);
    }
    return M().HandleOf(r);
}

Tween Tweens::Rotate(Transform* t, Vector3 eulerTo, float duration, RotateMode mode) {
    TweenRecord* r = TransformTween(TweenKind::Rotation, t, Vector4(eulerTo, 0.0f), duration, "Rotate");
    // Only Fast takes the shortest way. From 350 to 10 degrees about one axis that is a turn of 20
    // degrees, where interpolating the angles would run 340 degrees backwards.
    if (r) r->slerp = mode == RotateMode::Fast;
    return M().HandleOf(r);
}

Tween Tweens::RotateLocal(Transform* t, Vector3 eulerTo, float duration, RotateMode mode) {
    TweenRecord* r = TransformTween(TweenKind::LocalRotation, t, Vector4(eulerTo, 0.0f), duration, "RotateLocal");
    if (r) r->slerp = mode == RotateMode::Fast;
    return M().HandleOf(r);
}

Tween Tweens::RotateQuaternion(Transform* t, Quaternion to, float duration) {
    TweenRecord* r = TransformTween(TweenKind::QuatRotation, t, Vector4(0.0f), duration, "RotateQuaternion");
    // The goal of this kind lives in qTo; the zero vector passed above is only a filler.
    if (r) r->qTo = to;
    return M().HandleOf(r);
}

// ---- values ----

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    TweenRecord* r = M().New(TweenKind::FloatValue);
    r->from = Vector4(from);
    r->to = Vector4(to);
    // The start value is already known and the record has no getter to read it from, so this flag
    // must be set.
    r->hasFrom = true;
    r->duration = std::max(0.0f, duration);
    r->setFloat = std::move(setter);
    return M().HandleOf(r);
}

Tween Tweens::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    TweenRecord* r = M().New(TweenKind::VectorValue);
    r->from = Vector4(from, 0.0f);
    r->to = Vector4(to, 0.0f);
    r->hasFrom = true;
    r->duration = std::max(0.0f, duration);
    r->setVector = std::move(setter);
    return M().HandleOf(r);
}

Tween Tweens::Value(Color from, Color to, float duration, std::function<void(Color)> setter) {
    TweenRecord* r = M().New(TweenKind::ColorValue);
    r->from = from;
    r->to = to;
    r->hasFrom = true;
    r->duration = std::max(0.0f, duration);
    r->setColor = std::move(setter);
    return M().HandleOf(r);
}

// hasFrom stays false, so the getter supplies the start value: if the property is 2 now and 5 when
// the delay ends, the tween runs from 5. No target is set either, so Kill by target cannot find it
// until SetTarget is called.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    TweenRecord* r = M().New(TweenKind::FloatValue);
    r->to = Vector4(to);
    r->duration = std::max(0.0f, duration);
    r->getFloat = std::move(getter);
    r->setFloat = std::move(setter);
    return M().HandleOf(r);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
    TweenRecord* r = M().New(TweenKind::VectorValue);
    r->to = Vector4(to, 0.0f);
    r->duration = std::max(0.0f, duration);
    r->getVector = std::move(getter);
    r->setVector = std::move(setter);
    return M().HandleOf(r);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    TweenRecord* r = M().New(TweenKind::ColorValue);
    r->to = to;
    r->duration = std::max(0.0f, duration);
    r->getColor = std::move(getter);
    r->setColor = std::move(setter);
    return M().HandleOf(r);
}

Tween Tweens::Fade(GameObject* go, float toAlpha, float duration) {
    TweenProperties::FloatProperty p;
    if (!TweenProperties::FindAlpha(go, p)) {
        // A null object also ends up here, because FindAlpha refuses it, hence the check before
        // reading the name.
        Debug::LogWarning("Tweens::Fade: nothing to fade on \"" + (go ? go->name : std::string("null")) + "\"");
        return Tween();
    }
    // The link ends the tween when the object is freed, before the accessors could outlive what
    // they refer to; the target lets Kill(go) find it.
    return To(std::move(p.get), std::move(p.set), toAlpha, duration).SetLink(go).SetTarget(go);
}

Tween Tweens::ColorTo(GameObject* go, Color to, float duration) {
    TweenProperties::ColorProperty p;
    if (!TweenProperties::FindColor(go, p)) {
        Debug::LogWarning("Tweens::ColorTo: nothing to colour on \"" + (go ? go->name : std::string("null")) + "\"");
        return Tween();
    }
    return To(std::move(p.get), std::move(p.set), to, duration).SetLink(go).SetTarget(go);
}

// ---- calls and sequences ----

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    TweenRecord* r = M().New(TweenKind::Callback);
    // The duration keeps its default of zero, so the delay is the whole wait and fn runs as the
    // completion callback.
    r->delay = std::max(0.0f, delay);
    r->unscaled = unscaled;
    r->onComplete = std::move(fn);
    return M().HandleOf(r);
}

Sequence Tweens::CreateSequence() {
    TweenRecord* r = M().New(TweenKind::Sequence);
    return Sequence(r->slot, r->generation);
}

// ---- control by target ----

int Tweens::Kill(const void* target, bool complete) {
    // Untargeted tweens hold a null target, so without this check a null argument would match all
    // of them.
    if (!target) return 0;
    TweenManager& m = M();
    int n = 0;
    // Completing may run callbacks that create tweens; those are not this call's business.
    const size_t count = m.active_.size();
    // Uses indices because a callback that creates a tween can make the vector reallocate, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        TweenRecord* r = m.active_[i];
        // Killed records can stay listed until the sweep and must not be counted twice. Tweens
        // inside a sequence are passed over even when their target matches, since the sequence
        // drives them.
        if (r->inUse && !r->killed && !r->parent && r->target == target) {
            m.Kill(r, complete);
            ++n;
        }
    }
    return n;
}

int Tweens::KillAll(bool complete) {
    TweenManager& m = M();
    int n = 0;
    // Fixed before the loop for the same reason as in Kill.
    const size_t count = m.active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord* r = m.active_[i];
        if (r->inUse && !r->killed && !r->parent) {
            m.Kill(r, complete);
            ++n;
        }
    }
    return n;
}

// Unlike Kill, this ignores tweens that have completed but are still listed. Paused and delayed
// ones count as tweening, while children of a sequence do not.
bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    for (const TweenRecord* r : M().active_)
        if (r->inUse && !r->killed && !r->parent && !r->complete && r->target == target) return true;
    return false;
}

int Tweens::ActiveCount() { return M().activeCount(); }

}  // namespace burrow
