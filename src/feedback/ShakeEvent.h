// One running shake: its preset, its remaining life and where it is in the noise field.
#pragma once

#include "engine/math/Types.h"
#include "feedback/ShakeTransformEventData.h"

namespace burrow {

class ShakeEvent {
public:
    explicit ShakeEvent(const ShakeTransformEventData& preset);
    // Starts again from `preset`, as a new event would, keeping this one's storage.
    void Restart(const ShakeTransformEventData& preset);

    ShakeTransformEventData data;
    float duration = 0.0f;
    float timeRemaining = 0.0f;
    Vector3 noiseOffset{0.0f};
    Vector3 noise{0.0f};  // this frame's offset

    // Advances by `dt` seconds and computes this frame's offset.
    void Update(float dt);
    bool IsAlive() const { return timeRemaining > 0.0f; }
    ShakeTransformEventData::Target target() const { return data.target; }

private:
    void Begin();
};

}  // namespace burrow
