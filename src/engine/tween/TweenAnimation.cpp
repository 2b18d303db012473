/*
 * Turns the authored fields into a tween the first time one is needed, then passes the DO calls on
 * to its handle. Calls that lead forward build the tween if there is none; pausing, rewinding and
 * playing backwards leave a missing one alone. Field changes made after the build are not picked
 * up while that tween lives.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace burrow {

bool TweenAnimation::Build() {
    const Vector3 end(to.value);
    Tween t;
    switch (animation) {
        case TweenAnimationType::Move: t = Tweens::Move(transform, end, duration); break;
        case TweenAnimationType::LocalMove: t = Tweens::MoveLocal(transform, end, duration); break;
        case TweenAnimationType::Scale: t = Tweens::Scale(transform, end, duration); break;
        case TweenAnimationType::Rotate:
            t = Tweens::Rotate(transform, end, duration, RotateMode::FastBeyond360);
            break;
        case TweenAnimationType::LocalRotate:
            t = Tweens::RotateLocal(transform, end, duration, RotateMode::FastBeyond360);
            break;
        case TweenAnimationType::Fade: {
            TweenProperties::FloatProperty p;
            // If the finder fails, t stays an empty handle and the check below reports it.
            if (TweenProperties::FindAlpha(gameObject, p))
                t = Tweens::To(std::move(p.get), std::move(p.set), to.value.x, duration).SetTarget(gameObject);
            break;
        }
        case TweenAnimationType::Color: {
            TweenProperties::ColorProperty p;
            if (TweenProperties::FindColor(gameObject, p))
                t = Tweens::To(std::move(p.get), std::move(p.set), to.value, duration).SetTarget(gameObject);
            break;
        }
    }
    if (!t) {
        Debug::LogWarning("TweenAnimation on \"" + gameObject->name + "\": nothing to " +
                          (animation == TweenAnimationType::Fade ? "fade" : "colour") + " on the object");
        return false;
    }
    // With auto-kill off the finished tween can be replayed. The callback captures this, so the
    // tween must not outlive the component; OnDestroy kills it.
    t.SetRelative(isRelative)
        .SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(false)
        .SetLink(gameObject)
        .OnComplete([this] { onComplete.Invoke(); });
    // Shown as soon as the tween is built, even if a delay follows. With isRelative, from 1 and to
    // 0.5 ends at 1.5.
    if (useFrom) t.SetFrom(from.value);
    tween_ = t;
    return true;
}

void TweenAnimation::DORestart() {
    if (tween_.IsActive() || Build()) tween_.Restart();
}

// Does nothing to a tween that has completed; DORestart plays it again.
void TweenAnimation::DOPlayForward() {
    if (tween_.IsActive() || Build()) tween_.PlayForward();
}

void TweenAnimation::DOPlayBackwards() { tween_.PlayBackwards(); }

void TweenAnimation::DOPause() { tween_.Pause(); }

// On a tween that has already completed this does not raise onComplete again.
void TweenAnimation::DOComplete() {
    if (tween_.IsActive() || Build()) tween_.Complete();
}

void TweenAnimation::DORewind() { tween_.Rewind(); }

void TweenAnimation::OnEnable() {
    if (autoPlay) DORestart();
}

// Keeps the position. Without autoPlay, enabling the component again leaves the tween paused
// there.
void TweenAnimation::OnDisable() { tween_.Pause(); }

// Killed without completing, so onComplete is not raised.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("animation", animation);
    r("from", from);
    r("to", to);
    r("useFrom", useFrom);
    r("duration", duration);
    r("delay", delay);
    r("ease", ease);
    r("loops", loops);
    r("loopType", loopType);
    r("isRelative", isRelative);
    r("autoPlay", autoPlay);
    r("ignoreTimeScale", ignoreTimeScale);
}

}  // namespace burrow
