/*
 * Weighs squared distances, which order the same as true ones without a square root; a null x
 * answers 0 before y is tested, so two nulls tie.
 */
#include "characters/EntitieComparable.h"

#include "engine/core/Transform.h"

namespace burrow {

float EntitieComparable::DistanceSq(const Entitie* e) const {
    Vector3 d = e->transform->position() - from;
    return glm::dot(d, d);
}

int EntitieComparable::Compare(const Entitie* x, const Entitie* y) const {
    if (!x) return 0;
    if (!y) return 1;
    float dx = DistanceSq(x), dy = DistanceSq(y);
    if (dx < dy) return -1;
    if (dx == dy) return 0;
    return 1;
}

}  // namespace burrow
