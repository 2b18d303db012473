// PlaneCollider: the plane through the object's position with normal transform.up, hit from
// either side. With a non-zero `size` it is a rectangle of size.x by size.y along the object's
// local x and z axes (scaled with the transform); zero means infinite.
#pragma once

#include "engine/physics/Collider.h"

namespace burrow {

class PlaneCollider : public Collider {
public:
    Vector2 size{0, 0};

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
