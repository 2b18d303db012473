// The minus ring ("-" N): removes up to N guys that touch it, a few at a time, then shrinks away.
// Detection runs every DetectRate seconds into a fixed buffer; the removal tick every
// DestroyingRate seconds once anything has been detected.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/LayerMask.h"
#include "level_elements/Obstacle.h"

namespace burrow {

class Collider2D;
class GuyController;
class ParticleSystem;
class TextLabel;
class TweenAnimation;

class MinusCircle : public Obstacle {
public:
    static constexpr int BufferSize = 30;

    bool isActivated = true;
    LayerMask DetectMask;
    int DestroyCount = 5;
    float DetectCircle = 1.0f;
    float DetectRate = 0.1f;
    float DestroyingRate = 0.5f;
    Transform* detectPivot = nullptr;
    Transform* gfx = nullptr;
    ParticleSystem* destroyEffect = nullptr;
    ParticleSystem* disableEffect = nullptr;
    TextLabel* mul_Count_Text = nullptr;
    TweenAnimation* DeactivateTweenAnimation = nullptr;
    bool isDetected = false;
    std::array<Collider2D*, BufferSize> colliderBuffer{};
    // Guys waiting for the removal tick, in order of detection.
    std::vector<Ref<GuyController>> DetectedGuys;
    float detectTime = 0.0f;
    float destroyTime = 0.0f;
    int Count = 0;

    MinusCircle();

    using Obstacle::getActualDifThreshold;
    float getActualDifThreshold() override;

    void SetCount(int _count);
    void Activate() { isActivated = true; }
    void Deactivate();
    void OnEntitieDetected(Collider2D* entitieCollider);
    void DetectUpdate();
    void DestroyUpdate();

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    void OnShrunk();
};

}  // namespace burrow
