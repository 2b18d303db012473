#include "level_elements/FinalBonusStep.h"

#include <algorithm>
#include <string>

#include "characters/GuyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "field/Player.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameManager.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

void FinalBonusStep::Start() {
    _playerInstance = Player::Instance;
    setCount();
}

void FinalBonusStep::setCount() {
    ObstacleKit::SetText(countText, std::to_string(std::min(_EnterdCrowdCount, StepCount)) + "/" + std::to_string(StepCount));
}

void FinalBonusStep::Update() {
    if (IsOpened || !isActivate || !GameManager::Instance || !GameManager::Instance->onGame) return;
    DetectUpdate();
    DoorUpdate();
}

void FinalBonusStep::DetectUpdate() {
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

void FinalBonusStep::onGuyEntered(GuyController* guy) {
    if (!guy) return;
    ++_EnterdCrowdCount;
    if (CameraManagement::Instance) CameraManagement::Instance->SetCamIndex(4, false);
    if (!guy->isMoving || CrowdCount >= StandingFirst) ++CrowdCount;
}

void FinalBonusStep::DoorUpdate() {
    if (CrowdCount >= StepCount) {
        Open();
        return;
    }
    Player* player = _playerInstance ? _playerInstance : Player::Instance;
    int left = player ? player->guysCount() : 0;
    // Not enough guys are left for this door: what reached it wins the level.
    if (CrowdCount >= left && GameManager::Instance) GameManager::Instance->Win(3, 0);
}

void FinalBonusStep::Open() {
    IsOpened = true;
    ObstacleKit::Play(destroyEffect);
    if (countText) countText->gameObject->SetActive(false);
    if (OpenAnimation)
        OpenAnimation->SetTrigger("Open");
    else if (OpenTweenAnimation)
        OpenTweenAnimation->DOPlayForward();
    if (wallCollider) wallCollider->SetActive(false);
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
    onOpened.Invoke();
    ObstacleKit::AwardCoins(transform->position(), StepCount);
    if (DoWinning) {
        if (GameManager::Instance) GameManager::Instance->Win(2, 2);
        ObstacleKit::Sound(clip::FinalOpenChest);
    } else {
        ObstacleKit::Sound(clip::OpenChest);
    }
    if (DoShake && CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
}

void FinalBonusStep::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("StepCount", StepCount, Range::NonNegative());
    r("DoWinning", DoWinning);
    r("DoShake", DoShake);
    r("detectMask", detectMask);
    r("OpenAnimation", OpenAnimation);
    r("OpenTweenAnimation", OpenTweenAnimation);
    r("detectorTransform", detectorTransform);
    r("countText", countText);
    r("destroyEffect", destroyEffect);
    r("wallCollider", wallCollider);
    r("detectRate", detectRate, Range::NonNegative());
}

}  // namespace burrow
