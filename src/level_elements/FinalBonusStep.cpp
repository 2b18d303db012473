/*
 * Counts the guys at a door and either opens it or ends the level. While the door is active and
 * unopened and the game is running, Update first runs the detection and then lets DoorUpdate judge
 * the count. Open plays the feedback, frees the way and raises onOpened, through which the chain
 * activates the next door; a door with DoWinning also wins the level.
 */
#include "level_elements/FinalBonusStep.h"

#include <string>

#include "characters/GuyController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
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

void FinalBonusStep::setCount() { ObstacleKit::SetCountText(countText, _EnterdCrowdCount, StepCount); }

void FinalBonusStep::Update() {
    if (IsOpened || !isActivate || !GameManager::Instance || !GameManager::Instance->onGame) return;
    DetectUpdate();
    DoorUpdate();
}

void FinalBonusStep::DetectUpdate() { ObstacleKit::DetectGuys(*this); }

void FinalBonusStep::onGuyEntered(GuyController* guy) {
    if (guy && CameraManagement::Instance) CameraManagement::Instance->SetCamIndex(4, false);
    ObstacleKit::CountGuy(guy, _EnterdCrowdCount, CrowdCount, CrowdCount >= StandingFirst);
}

void FinalBonusStep::DoorUpdate() {
    // Comes before the win test, so a last group that is just large enough opens the door instead
    // of ending the level there.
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
    // The tween is used only when no animator is set.
    if (OpenAnimation)
        OpenAnimation->SetTrigger("Open");
    else if (OpenTweenAnimation)
        OpenTweenAnimation->DOPlayForward();
    if (wallCollider) wallCollider->SetActive(false);
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
    onOpened.Invoke();
    // The award follows StepCount, not the crowd: 12 guys at a door of 10 still bring 10.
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
