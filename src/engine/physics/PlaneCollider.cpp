/*
 * Intersects a ray with a plane in world space, then checks the optional bounds in the transform's
 * local space.
 */
#include "engine/physics/PlaneCollider.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace burrow {

bool PlaneCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    Vector3 n = transform->up();
    float denom = glm::dot(n, direction);
    if (std::abs(denom) < 1e-7f) return false;  // parallel
    float t = glm::dot(transform->position() - origin, n) / denom;
    // The negated comparison also rejects a NaN t.
    if (!(t >= 0.0f) || t > maxDistance) return false;
    Vector3 p = origin + direction * t;
    if (size.x > 0.0f && size.y > 0.0f) {
        // Local space removes the transform's scale, so a size.x of 4 accepts local x from -2 to 2
        // at any scale.
        Vector3 local = transform->InverseTransformPoint(p);
        if (std::abs(local.x) > size.x * 0.5f || std::abs(local.z) > size.y * 0.5f) return false;
    }
    hit.point = p;
    hit.normal = denom < 0.0f ? n : -n;
    hit.distance = t;
    return true;
}

void PlaneCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("size", size);
}

}  // namespace burrow
