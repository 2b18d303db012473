// BoxCollider: a box of `size` around `center`, in the object's local space (so it turns and
// scales with the transform).
#pragma once

#include "engine/physics/Collider.h"

namespace burrow {

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
