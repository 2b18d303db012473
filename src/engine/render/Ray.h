// A half-line from an origin along a unit direction.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/Plane.h"

namespace burrow {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(glm::normalize(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Distance along the ray to the plane; false when the ray runs parallel to it or points away.
inline bool Raycast(const Plane& plane, const Ray& ray, float& enter) {
    float denom = glm::dot(plane.normal, ray.direction);
    float dist = plane.GetDistanceToPoint(ray.origin);
    if (glm::abs(denom) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    enter = -dist / denom;
    return enter >= 0.0f;
}

}  // namespace burrow
