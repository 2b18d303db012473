/*
 * Keeps colliders in a function-local static list, built on first use whatever the start-up order,
 * and answers a ray query by scanning all of it. Each accepted hit shortens the distance allowed
 * to the colliders after it, so the last one accepted is the result.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace burrow {

namespace {
std::vector<Collider*>& registry() {
    static std::vector<Collider*> list;
    return list;
}
}  // namespace

void Physics::Register(Collider* c) { registry().push_back(c); }

void Physics::Unregister(Collider* c) { std::erase(registry(), c); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    float len = glm::length(direction);
    if (!std::isfinite(len) || len < 1e-12f || !(maxDistance >= 0.0f) || !std::isfinite(origin.x) ||
        !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    Vector3 dir = direction / len;
    RaycastHit best;
    bool found = false;
    float limit = maxDistance;
    for (Collider* c : registry()) {
        int layer = c->gameObject->layer;
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u) || !c->isActiveAndEnabled()) continue;
        RaycastHit h;
        if (!c->Raycast(origin, dir, limit, h)) continue;
        h.collider = c;
        h.transform = c->transform;
        best = h;
        // After a hit at 8 the next collider is asked only up to 8, so no distances are compared
        // here.
        limit = h.distance;
        found = true;
    }
    if (found) hit = best;
    return found;
}

}  // namespace burrow
