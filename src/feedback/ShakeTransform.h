// Adds stacked camera shakes to its object's local position and rotation after every other
// per-frame update. With no shake running the object sits exactly at its local origin.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "feedback/ShakeEvent.h"

namespace burrow {

class ShakeTransform : public Component {
public:
    std::vector<ShakeEvent> shakeEvents;

    void AddShakeEvent(const ShakeTransformEventData& data);
    void AddShakeEvent(float amplitude, float frequency, float duration, const AnimationCurve& blendOverLifetime,
                       ShakeTransformEventData::Target target);

    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<ShakeEvent> spare_;  // finished events, reused by the next shakes
};

}  // namespace burrow
