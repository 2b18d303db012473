/*
 * Slides root along this object's up axis on a cosine until a tagged guy bumps into it. Update
 * advances the phase and MoveUpdate turns it into a position. Stop sets iStopped, which ends the
 * movement and leaves root where it last stood.
 */
#include "level_elements/MovingObstecles.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"

namespace burrow {

void MovingObstecles::Start() {
    // Places root at its StartTime phase before the first Update.
    if (!iStopped) MoveUpdate();
}

void MovingObstecles::Update() {
    if (iStopped) return;
    // Accumulates phase rather than seconds, so a change of MovementSpeed alters the pace without
    // making root jump.
    time += Time::deltaTime * MovementSpeed;
    MoveUpdate();
}

void MovingObstecles::MoveUpdate() {
    if (!root) return;
    // The factor runs from 0 to 2: with movingLenght 1, phase 0 is the base, a quarter turn is 1
    // unit up and a half turn is 2.
    root->SetPosition(transform->position() + transform->up() * movingLenght * (1.0f - std::cos(StartTime + time)));
}

void MovingObstecles::Stop() {
    if (iStopped) return;
    iStopped = true;
    if (wallRenderer && untractableMat) wallRenderer->SetSharedMaterial(untractableMat);
    if (tweenAnimation) tweenAnimation->DOPlayForward();
}

void MovingObstecles::OnCollisionEnter2D(const Collision2D& collision) {
    if (!iStopped && collision.gameObject && collision.gameObject->CompareTag(v_GuyTag)) Stop();
}

void MovingObstecles::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("v_GuyTag", v_GuyTag);
    r("movingLenght", movingLenght);
    r("MovementSpeed", MovementSpeed);
    r("StartTime", StartTime, Range::NonNegative());
    r("tweenAnimation", tweenAnimation);
    r("untractableMat", untractableMat);
    r("wallRenderer", wallRenderer);
    r("root", root);
}

}  // namespace burrow
