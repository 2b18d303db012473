/*
 * Eases the swing amplitude, then turns the clock into a rotation about local x.
 */
#include "characters/AnimationArmPart.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace burrow {

void AnimationArmPart::OnAnimationUpdate(float t) {
    // At speed 10 a 1/60 s frame closes a sixth of the gap; the clamp keeps long frames from
    // overshooting.
    angle += ((Move ? MaxAngle : 0.0f) - angle) * Mathf::Clamp01(Time::deltaTime * TransitionSpeed);
    float x = IsPushing ? PushAngle + std::sin(t) * angle * 0.25f : std::sin(t) * angle;
    transform->SetLocalRotation(Euler(Vector3(x, 0.0f, 0.0f)));
}

void AnimationArmPart::Reflect(Reflector& r) {
    AnimationPart::Reflect(r);
    r("MaxAngle", MaxAngle);
    r("TransitionSpeed", TransitionSpeed);
    r("PushAngle", PushAngle);
}

}  // namespace burrow
