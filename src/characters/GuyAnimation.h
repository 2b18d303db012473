// Sits on a character's model: turns the controller's moving and pushing flags into the animation
// controller's parameters ("RunningVal", "Pushing"), into the rig parts' flags, and into showing
// the sword (hidden while pushing).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class AnimationPart;
class Animator;

class GuyAnimation : public Component {
public:
    std::vector<AnimationPart*> animationParts;  // every rig part on and below the model
    Animator* animator = nullptr;
    bool MoveAnimation = false;  // written by the character controller
    bool IsPushing = false;      // written by the guy controller
    GameObject* sword = nullptr;
    float RunningVal = 0.0f;     // smoothed running weight, 0..1

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
