/*
 * Stores the rest height once, then eases the bob amplitude and writes the sine offset every
 * frame.
 */
#include "characters/AnimationHipsPart.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace burrow {

void AnimationHipsPart::Start() { orgHeight = transform->localPosition().y; }

void AnimationHipsPart::OnAnimationUpdate(float t) {
    // Standing still wins over pushing: the target is 0 unless Move is set.
    float target = !Move ? 0.0f : IsPushing ? MaxHeightPushing : MaxHeight;
    // Easing the amplitude, not the position, lets the bob fade without a jump.
    height += (target - height) * Mathf::Clamp01(Time::deltaTime * TransitionSpeed);
    Vector3 p = transform->localPosition();
    p.z = orgHeight + std::sin(t) * height;
    transform->SetLocalPosition(p);
}

void AnimationHipsPart::Reflect(Reflector& r) {
    AnimationPart::Reflect(r);
    r("MaxHeight", MaxHeight);
    r("MaxHeightPushing", MaxHeightPushing);
    r("TransitionSpeed", TransitionSpeed);
}

}  // namespace burrow
