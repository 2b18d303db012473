// An arm of the rig: swings about its local x axis while the character moves, and is held out at
// PushAngle (with a quarter of the swing) while it pushes.
#pragma once

#include "characters/AnimationPart.h"

namespace burrow {

class AnimationArmPart : public AnimationPart {
public:
    float MaxAngle = 10.0f;  // degrees of swing while moving
    float TransitionSpeed = 10.0f;
    float angle = 0.0f;      // current swing amplitude, degrees
    float PushAngle = 0.0f;  // degrees, the arm's angle while pushing

    void OnAnimationUpdate(float time) override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
