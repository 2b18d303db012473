// Small steps shared by guys and enemies: unit directions that survive zero vectors, turning a
// model's up axis in the course plane, and finding a character behind a collider.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace burrow {

class CharacterMotion {
public:
    // A character at least this far from its smoothed position counts as moving.
    static constexpr float MovingDistance = 0.2f;

    // `v` scaled to length 1, or `fallback` when `v` has no length.
    static Vector3 Unit(Vector3 v, Vector3 fallback);
    // up <- up + (d - up) * t in the course plane, applied as a turn about z.
    static void TurnUpToward(Transform* t, Vector3 d, float t01);
    // Normalised interpolation of the world rotation toward none.
    static void RelaxRotation(Transform* t, float t01);
    // One frame of a character's turning: toward its target, else along its motion since
    // `lastPosition`, else back to upright. Guys and enemies turn alike.
    static void TurnStep(Transform* model, Vector3 position, const Transform* target, bool isMoving,
                         Vector3 lastPosition, float rotationSpeed, float dt);

    // The component on the collider's object, else on the object of the body it moves with.
    template <class T>
    static T* Find(const Collider2D* collider) {
        if (!collider || !collider->gameObject) return nullptr;
        if (T* found = collider->gameObject->GetComponent<T>()) return found;
        if (Rigidbody2D* body = collider->attachedRigidbody())
            if (body->gameObject != collider->gameObject) return body->gameObject->GetComponent<T>();
        return nullptr;
    }
};

}  // namespace burrow
