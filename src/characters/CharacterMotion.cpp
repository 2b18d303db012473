#include "characters/CharacterMotion.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace burrow {

Vector3 CharacterMotion::Unit(Vector3 v, Vector3 fallback) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

void CharacterMotion::TurnUpToward(Transform* t, Vector3 d, float t01) {
    Vector3 up = t->up();
    Vector3 next = up + (d - up) * t01;
    float len = std::sqrt(next.x * next.x + next.y * next.y);
    if (len < 1e-6f) return;
    // The turn that carries world up onto `next`, about the axis facing the camera.
    float angle = std::atan2(-next.x, next.y);
    Quaternion q = glm::angleAxis(angle, Vector3(0, 0, 1));
    if (q != t->rotation()) t->SetRotation(q);
}

void CharacterMotion::RelaxRotation(Transform* t, float t01) {
    Quaternion q = t->rotation();
    const Quaternion none(1, 0, 0, 0);
    if (q == none) return;
    // Take the short way round, as a quaternion lerp does.
    Quaternion target = glm::dot(q, none) < 0.0f ? -none : none;
    Quaternion mixed = q + (target - q) * t01;
    float len = glm::length(mixed);
    if (len < 1e-6f) return;
    mixed /= len;
    // Close enough to rest: snap, so a standing guy stops touching its transform.
    if (std::abs(std::abs(mixed.w) - 1.0f) < 1e-7f) mixed = none;
    t->SetRotation(mixed);
}

void CharacterMotion::TurnStep(Transform* model, Vector3 p, const Transform* target, bool isMoving,
                               Vector3 lastPosition, float rotationSpeed, float dt) {
    if (target) {
        TurnUpToward(model, Unit(target->position() - p, model->up()), Mathf::Clamp01(dt * rotationSpeed * 0.5f));
    } else if (isMoving) {
        TurnUpToward(model, Unit(p - lastPosition, model->up()), Mathf::Clamp01(3.0f * dt));
    } else {
        RelaxRotation(model, Mathf::Clamp01(dt * rotationSpeed));
    }
}

}  // namespace burrow
