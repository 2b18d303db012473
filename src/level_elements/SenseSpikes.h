// The spike trap: senses guys standing on it, warns for ActivateDelay seconds, then strikes and
// kills every character on it at that moment. Sensing pauses during the warning and resumes after
// the strike, for the whole level.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace burrow {

class Collider2D;
class ParticleSystem;
class TweenAnimation;

class SenseSpikes : public Component {
public:
    static constexpr int BufferSize = 80;

    float checkRate = 0.1f;
    float ActivateDelay = 3.0f;
    LayerMask guysMask;
    // Box: world position = centre, world scale x/y = size, rotation about z = angle.
    Transform* detector = nullptr;
    ParticleSystem* SpikeSenseEffect = nullptr;
    ParticleSystem* SpikeUpEffect = nullptr;
    TweenAnimation* SpikeUpAnimation = nullptr;
    bool isDetected = false;
    // A strike is pending.
    bool isActivated = false;
    float DetectedTime = 0.0f;
    std::array<Collider2D*, BufferSize> colliderBuffer{};

    // Runs the sensing query; returns how many colliders it found.
    int DetectOvelay();
    // The delayed strike.
    void SpikeOn();

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
