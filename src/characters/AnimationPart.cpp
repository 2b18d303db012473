/*
 * Advances the part's clock by frame time scaled with AnimationSpeed, then has the subclass pose
 * itself from it.
 */
#include "characters/AnimationPart.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace burrow {

void AnimationPart::Update() {
    time += Time::deltaTime * AnimationSpeed;
    OnAnimationUpdate(time);
}

void AnimationPart::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("AnimationSpeed", AnimationSpeed);
}

}  // namespace burrow
