// The hips of the rig: bob on a sine while the character moves (less, or not at all, while it
// pushes). The rest value is the hips' local y; the bob is written to their local z, so a rig
// whose hips rest at the same value on both axes (0, say) bobs about its rest position.
#pragma once

#include "characters/AnimationPart.h"

namespace burrow {

class AnimationHipsPart : public AnimationPart {
public:
    float MaxHeight = 10.0f;        // bob amplitude while moving
    float MaxHeightPushing = 0.0f;  // bob amplitude while moving and pushing
    float TransitionSpeed = 10.0f;
    float height = 0.0f;     // current amplitude
    float orgHeight = 0.0f;  // rest value, taken before the first frame

    void Start() override;
    void OnAnimationUpdate(float time) override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
