// A part of a character's procedural rig (an arm, the hips) driven by a sine of its own clock.
// GuyAnimation copies the moving and pushing flags into every part each frame.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class AnimationPart : public Component {
public:
    float AnimationSpeed = 1.0f;  // rate of the part's clock
    bool Move = false;
    bool IsPushing = false;
    float time = 0.0f;  // the part's clock, radians of its sine

    // The part's pose at clock `time`; the base does nothing.
    virtual void OnAnimationUpdate(float time) { (void)time; }

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
