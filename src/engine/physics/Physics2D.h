// Physics2D: queries against the 2D physics world. None allocates: results go into the caller's
// buffer, up to its length, and the count is returned. Each collider appears once however many
// fixtures it is made of. Layer masks have bit n set for layer n; ~0u is every layer.
// Polygons carry Box2D's 1 cm skin, so a query touching within 1 cm of one finds it.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace burrow {

class Collider2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0.0f;
    float fraction = 0.0f;  // of the ray's length
    Transform* transform = nullptr;

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr uint32_t kAllLayers = ~0u;
    // Rays longer than this are cut to it (Box2D needs a finite segment).
    static constexpr float kMaxRayDistance = 10000.0f;
    // Whether rays stop at trigger colliders. Overlap queries always see triggers.
    static bool raycastsHitTriggers;

    // Colliders overlapping the circle (triggers included).
    static int OverlapCircle(Vector2 point, float radius, uint32_t layerMask, Collider2D** buffer, int bufferLength);
    static Collider2D* OverlapCircle(Vector2 point, float radius, uint32_t layerMask = kAllLayers);
    // Colliders overlapping the box of `size` centred on `point`, turned by angleDegrees.
    static int OverlapBox(Vector2 point, Vector2 size, float angleDegrees, uint32_t layerMask, Collider2D** buffer,
                          int bufferLength);
    static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angleDegrees, uint32_t layerMask = kAllLayers);
    // Colliders the ray enters within `distance`, nearest first, one hit per collider (its
    // nearest). When more are hit than the buffer holds, the nearest are kept. Rays starting
    // inside a shape do not hit it.
    static int Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, RaycastHit2D* buffer,
                       int bufferLength);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kMaxRayDistance,
                                uint32_t layerMask = kAllLayers);
};

}  // namespace burrow
