// Axis-aligned box as centre and half-extents (the form authored data stores).
#pragma once

#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace burrow {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size on each axis, never negative

    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    static Bounds FromCenterSize(Vector3 c, Vector3 size) { return {c, size * 0.5f}; }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) { *this = FromMinMax(lo, hi); }

    // Grows the box just enough to hold the point or the other box.
    void Encapsulate(Vector3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    // Faces count as inside.
    bool Contains(Vector3 p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 d = glm::abs(b.center - center);
        Vector3 e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The axis-aligned box around this box under an affine matrix.
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Vector3 e = glm::abs(Vector3(m[0])) * extents.x + glm::abs(Vector3(m[1])) * extents.y +
                    glm::abs(Vector3(m[2])) * extents.z;
        return {c, e};
    }

    bool operator==(const Bounds&) const = default;

    void Reflect(Reflector& r) {
        r("center", center);
        r("extents", extents);
    }
};

}  // namespace burrow
