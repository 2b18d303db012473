#include "characters/GuyAnimation.h"

#include "characters/AnimationPart.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

namespace burrow {

// Gathered when the model is made (a pool's warm-up), so the gathering again at the first
// Start of a pooled guy, in play, finds the list already big enough.
void GuyAnimation::Awake() { gameObject->GetComponentsInChildren<AnimationPart>(animationParts, true); }

void GuyAnimation::Start() {
    animationParts.clear();
    gameObject->GetComponentsInChildren<AnimationPart>(animationParts, true);
}

void GuyAnimation::Update() {
    for (AnimationPart* part : animationParts) {
        part->Move = MoveAnimation;
        part->IsPushing = IsPushing;
    }
    RunningVal += ((MoveAnimation ? 1.0f : 0.0f) - RunningVal) * Mathf::Clamp01(10.0f * Time::deltaTime);
    if (animator) {
        animator->SetFloat("RunningVal", RunningVal);
        animator->SetBool("Pushing", IsPushing);
    }
    if (sword && sword->activeSelf() == IsPushing) sword->SetActive(!IsPushing);
}

void GuyAnimation::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("animator", animator);
    r("sword", sword);
}

}  // namespace burrow
