// Layout helper for designers: spreads the transforms of `Points` evenly on a circle around
// `center`, on the field plane (z = 0).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class PointCutReRange : public Component {
public:
    std::vector<Transform*> Points;
    float radius = 1;
    Transform* center = nullptr;

    void ReRange();
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
