// Collider: the base of the 3D shapes Physics::Raycast can hit. Enabled colliders are listed
// for the query; nothing moves them.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace burrow {

class Collider : public Component {
public:
    // Where the ray (unit direction) enters the shape, if within maxDistance; fills point,
    // normal and distance of `hit`. Rays starting inside a solid shape do not hit it.
    virtual bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace burrow
