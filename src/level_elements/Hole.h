// A hole swallows the guys that come onto it: with a linked exit hole they fall and wait to come
// out there, without one they fall and die. A push block closes a hole by switching this
// component off.
#pragma once

#include <array>

#include "engine/core/LayerMask.h"
#include "engine/core/Component.h"

namespace burrow {

class Collider2D;
class ExitHole;

class Hole : public Component {
public:
    static constexpr int BufferSize = 10;

    float checkRate = 0.1f;
    LayerMask guysMask;
    // Centre and size of the area: its world position and world scale.
    Transform* detector = nullptr;
    ExitHole* exitHole = nullptr;
    // A box turned with the detector about z when set, a circle of radius scale.x otherwise.
    bool BoxDetector = false;
    bool isDetected = false;
    float DetectedTime = 0.0f;
    std::array<Collider2D*, BufferSize> colliderBuffer{};

    void DetectUpdate();

    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
