// Physics: the 3D ray query (the finger's ray from the camera meeting the field). Only the
// Collider shapes take part; there are no 3D dynamics.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/math/Types.h"

namespace burrow {

class Collider;
class Component;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // facing the ray
    float distance = 0.0f;
    Component* collider = nullptr;
    Transform* transform = nullptr;
};

class Physics {
public:
    // The nearest enabled collider on a layer in `layerMask` that the ray enters within
    // maxDistance. On a miss `hit` is left as it was. `direction` need not be unit length.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), uint32_t layerMask = ~0u);

private:
    friend class Collider;
    static void Register(Collider* c);
    static void Unregister(Collider* c);
};

}  // namespace burrow
