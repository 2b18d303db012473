/*
 * Intersects a world-space ray with a box by moving the ray into the box's local space and
 * clipping it against the three pairs of faces. The entry distance is the largest of the three
 * near crossings, and the hit is then expressed in world space again.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace burrow {

bool BoxCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
    const Matrix4x4& m = transform->localToWorldMatrix();
    glm::mat3 linear(m);
    if (std::abs(glm::determinant(linear)) < 1e-12f) return false;  // flattened to nothing
    Matrix4x4 inv = glm::inverse(m);
    // The map is affine, so the ray's parameter stays the world distance in local space.
    Vector3 o = Vector3(inv * Vector4(origin, 1.0f));
    Vector3 d = Vector3(inv * Vector4(direction, 0.0f));
    // A negative size would otherwise swap lo and hi and break the parallel-ray test below.
    Vector3 half = glm::abs(size) * 0.5f;
    Vector3 lo = center - half, hi = center + half;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces never crosses them, so it either misses outright or
        // leaves the interval as it is.
        if (std::abs(d[k]) < 1e-12f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        float t1 = (lo[k] - o[k]) / d[k], t2 = (hi[k] - o[k]) / d[k];
        float s = -1.0f;  // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The face crossed last is the one the ray enters through. For x faces at -1 and 1, a ray
        // from x = -3 along +x gives t1 = 2, t2 = 4 and side = -1.
        if (t1 > tNear) {
            tNear = t1;
            axis = k;
            side = s;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    Vector3 n(0.0f);
    n[axis] = side;
    hit.point = origin + direction * tNear;
    // Normals need the inverse transpose; under non-uniform scale the plain matrix would tilt them
    // off the face.
    hit.normal = glm::normalize(glm::transpose(glm::mat3(inv)) * n);
    hit.distance = tNear;
    return true;
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r("center", center);
    r("size", size);
}

}  // namespace burrow
