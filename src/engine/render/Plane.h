// A plane as normal and signed distance: points p with dot(normal, p) + distance = 0 lie on it,
// and those with a positive value lie on the side the normal points to.
#pragma once

#include "engine/math/Types.h"

namespace burrow {

struct Plane {
    Vector3 normal{0, 1, 0};  // unit length
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 n, float d) : normal(n), distance(d) {}
    // The plane through `point` facing along `n` (normalised here).
    static Plane FromNormalAndPoint(Vector3 n, Vector3 point) {
        n = glm::normalize(n);
        return {n, -glm::dot(n, point)};
    }
    float GetDistanceToPoint(Vector3 p) const { return glm::dot(normal, p) + distance; }
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
};

}  // namespace burrow
