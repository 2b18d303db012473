// One door of the bonus chain: while active it counts the guys standing in its box; with
// StepCount of them it opens and pays StepCount coins. When the guys left are all counted here
// and still too few, the level is won anyway.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/LayerMask.h"

namespace burrow {

class Animator;
class Collider2D;
class GuyController;
class ParticleSystem;
class Player;
class TextLabel;
class TweenAnimation;

class FinalBonusStep : public Component {
public:
    static constexpr int BufferSize = 100;
    // The first counted guys of a query must stand still; after them every guy counts.
    static constexpr int StandingFirst = 5;

    Event<> onOpened;
    int StepCount = 10;
    bool isActivate = false;
    bool DoWinning = false;
    bool DoShake = false;
    LayerMask detectMask;
    Animator* OpenAnimation = nullptr;
    TweenAnimation* OpenTweenAnimation = nullptr;
    Transform* detectorTransform = nullptr;
    TextLabel* countText = nullptr;
    ParticleSystem* destroyEffect = nullptr;
    GameObject* wallCollider = nullptr;
    float detectRate = 0.2f;

    bool IsOpened = false;
    float detectTime = 0.0f;
    bool isDetected = false;
    int _EnterdCrowdCount = 0;
    int CrowdCount = 0;
    Player* _playerInstance = nullptr;
    std::array<Collider2D*, BufferSize> collider2DBuffer{};

    void setCount();
    void onGuyEntered(GuyController* guy);
    void DetectUpdate();
    void DoorUpdate();
    void Open();

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
