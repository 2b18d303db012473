// Orders characters by squared distance from a point; both crowds use it for nearest queries.
#pragma once

#include <vector>

#include "characters/Entitie.h"
#include "engine/math/Types.h"

namespace burrow {

class EntitieComparable {
public:
    Vector3 from{0.0f};

    explicit EntitieComparable(Vector3 from_) : from(from_) {}

    // -1 when x is nearer than y, 0 when as near (or x is missing), 1 otherwise (or y is missing).
    int Compare(const Entitie* x, const Entitie* y) const;

    // The nearest entry of `list` (any of equally near ones), or null for an empty list.
    template <class T>
    static T* Nearest(const std::vector<T*>& list, const EntitieComparable& cmp) {
        T* best = nullptr;
        for (T* e : list)
            if (e && (!best || cmp.Compare(e, best) < 0)) best = e;
        return best;
    }

private:
    float DistanceSq(const Entitie* e) const;
};

}  // namespace burrow
