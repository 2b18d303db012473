// The count wall (n/N): opens when N guys stand still in its box, paying 50 coins. If every guy
// the player has left stands at the wall and it is still closed, the level is lost.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace burrow {

class BoxCollider2D;
class Collider2D;
class GuyController;
class ParticleSystem;
class Player;
class TextLabel;
class TweenAnimation;

class WallBlock : public Component {
public:
    static constexpr int BufferSize = 100;

    int DoorCount = 10;
    LayerMask detectMask;
    TweenAnimation* WallTweenAnimation = nullptr;
    // Box: world position = centre, world scale x/y = size, rotation about z = angle.
    Transform* detectorTransform = nullptr;
    TextLabel* countText = nullptr;
    ParticleSystem* destroyEffect = nullptr;
    BoxCollider2D* wallCollider = nullptr;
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
    // Opens on enough standing guys, or loses the level when they are the whole crowd.
    void DoorUpdate();
    void Open();

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
