// The common base of the course's obstacles (gates, minus rings, enemy crowds, harmful colliders):
// an authored difficulty weight that can be asked of every obstacle of a level.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class Obstacle : public Component {
public:
    // Which weight query applies: the two-result form when set, the one-result form otherwise.
    bool divided = false;
    // Weight of one unit of the obstacle.
    float difThreshold = 1.0f;

    // The weight; `total` receives the number of units it stands for.
    virtual float getActualDifThreshold(float& total);
    // The weight alone.
    virtual float getActualDifThreshold();

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
