#include "level_elements/WallBlock.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "field/Player.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameManager.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

void WallBlock::Start() {
    _playerInstance = Player::Instance;
    setCount();
}

void WallBlock::setCount() {
    ObstacleKit::SetText(countText,
                         std::to_string(std::min(_EnterdCrowdCount, DoorCount)) + "/" + std::to_string(DoorCount));
}

void WallBlock::Update() {
    if (IsOpened || !GameManager::Instance || !GameManager::Instance->onGame) return;
    DetectUpdate();
    DoorUpdate();
}

void WallBlock::DetectUpdate() {
    detectTime += Time::deltaTime;
    if (detectTime < detectRate) return;
    detectTime = 0.0f;
    const Transform* box = detectorTransform ? detectorTransform : transform;
    int n = ObstacleKit::OverlapTransformBox(box, detectMask, collider2DBuffer.data(), BufferSize);
    isDetected = n > 0;
    _EnterdCrowdCount = 0;
    CrowdCount = 0;
    for (int i = 0; i < n; ++i) onGuyEntered(ObstacleKit::Find<GuyController>(collider2DBuffer[static_cast<size_t>(i)]));
    setCount();
}

void WallBlock::onGuyEntered(GuyController* guy) {
    if (!guy) return;
    ++_EnterdCrowdCount;
    if (!guy->isMoving) ++CrowdCount;
}

void WallBlock::DoorUpdate() {
    if (CrowdCount >= DoorCount) {
        Open();
        return;
    }
    Player* player = _playerInstance ? _playerInstance : Player::Instance;
    // Without the player there is no crowd size to compare with.
    if (player && CrowdCount >= player->guysCount()) GameManager::Instance->GameOver();
}

void WallBlock::Open() {
    if (IsOpened) return;
    IsOpened = true;
    ObstacleKit::Play(destroyEffect);
    if (WallTweenAnimation) WallTweenAnimation->DOPlayForward();
    if (wallCollider) wallCollider->SetEnabled(false);
    ObstacleKit::Sound(clip::DestroyWall);
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
    Tweens::DelayedCall(0.5f, [this] {
        ObstacleKit::Sound(clip::KeyCollected);
        ObstacleKit::AwardCoins(transform->position(), ObstacleKit::RewardCoins);
    }).SetLink(gameObject);
}

void WallBlock::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("DoorCount", DoorCount, Range::NonNegative());
    r("detectMask", detectMask);
    r("WallTweenAnimation", WallTweenAnimation);
    r("detectorTransform", detectorTransform);
    r("countText", countText);
    r("destroyEffect", destroyEffect);
    r("wallCollider", wallCollider);
    r("detectRate", detectRate);
}

}  // namespace burrow
