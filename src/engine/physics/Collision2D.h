// Collision2D: what OnCollisionEnter2D tells each side of a new contact between two solid colliders.
#pragma once

#include "engine/math/Types.h"

namespace burrow {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct Collision2D {
    Collider2D* collider = nullptr;       // the other side's collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    GameObject* gameObject = nullptr;     // the other side's object
    Rigidbody2D* rigidbody = nullptr;     // the other side's body; null for a static collider
    Transform* transform = nullptr;       // the other side's transform
    // The other side's velocity minus this side's at the contact point, just before impact.
    Vector2 relativeVelocity{0, 0};
    Vector2 point{0, 0};  // world, the middle of the contact points
};

}  // namespace burrow
