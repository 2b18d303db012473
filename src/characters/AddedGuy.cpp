/*
 * Update runs two timers, one for the overlap check and one for the hop. A detected crowd guy
 * leads to ChangeGuy, which duplicates it, hides this object and passes the conversion on to the
 * group.
 */
#include "characters/AddedGuy.h"

#include "characters/AddedGroup.h"
#include "characters/CharacterMotion.h"
#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenAnimation.h"

namespace burrow {

void AddedGuy::Start() {
    // A random first pause keeps neighbours from hopping in step.
    currentAnimationDelay = Random::Range(minJumpDuration, maxJumpDuration);
    if (!relatedAddedGroup) relatedAddedGroup = GetComponentInParent<AddedGroup>();
}

void AddedGuy::Update() {
    if (isDestroyed) return;
    const float dt = Time::deltaTime;
    checkTime += dt;
    if (checkTime >= checkRate) {
        checkTime = 0.0f;
        Vector3 p = transform->position();
        // One result slot is enough, since a single crowd guy triggers the conversion.
        isDetected = Physics2D::OverlapCircle(Vector2(p), detectRaduis, guysLayer, Colliders.data(), 1) > 0;
        // A collider that yields no GuyController converts nothing, and the hop timer below goes
        // on.
        if (isDetected)
            if (GuyController* guy = CharacterMotion::Find<GuyController>(Colliders[0])) {
                ChangeGuy(guy);
                return;
            }
    }
    animationTime += dt;
    if (animationTime >= currentAnimationDelay) {
        animationTime = 0.0f;
        currentAnimationDelay = Random::Range(minJumpDuration, maxJumpDuration);
        if (JumpAnimation) JumpAnimation->DORestart();
    }
}

void AddedGuy::ChangeGuy(GuyController* guy) {
    if (isDestroyed) return;
    // Set before the calls below, because the group's changeAll comes back to this guy and must
    // find it already converted.
    isDestroyed = true;
    if (guy) guy->DoDoublicate(this);
    gameObject->SetActive(false);
    if (relatedAddedGroup) relatedAddedGroup->changeAll(guy);
}

void AddedGuy::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("guysLayer", guysLayer);
    r("detectRaduis", detectRaduis, Range::NonNegative());
    r("maxJumpDuration", maxJumpDuration, Range::NonNegative());
    r("minJumpDuration", minJumpDuration, Range::NonNegative());
    r("checkRate", checkRate, Range::NonNegative());
    r("JumpAnimation", JumpAnimation);
    r("relatedAddedGroup", relatedAddedGroup);
}

}  // namespace burrow
