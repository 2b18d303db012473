// Affine2D: a 2D affine map, here from a collider's local plane to its body's frame (the
// collider's world matrix seen from the body, so child offsets, rotation and scale all apply).
#pragma once

#include "engine/math/Types.h"

namespace burrow {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Largest stretch of a unit length, for circle radii under non-uniform scale.
    float MaxScale() const { return glm::max(glm::length(Vector2(a, b)), glm::length(Vector2(c, d))); }
    bool NearlyEquals(const Affine2D& o) const {
        auto near = [](float x, float y) { return glm::abs(x - y) <= 1e-5f * (1.0f + glm::abs(x)); };
        return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) && near(ty, o.ty);
    }
};

}  // namespace burrow
