/*
 * Polls the guys in the wall's box and settles the wall's fate on the result. During play
 * DetectUpdate refreshes the counts at intervals, and DoorUpdate compares the latest ones with
 * DoorCount every frame; once Open sets IsOpened, Update does nothing more.
 */
#include "level_elements/WallBlock.h"

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider2D.h"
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

void WallBlock::setCount() { ObstacleKit::SetCountText(countText, _EnterdCrowdCount, DoorCount); }

void WallBlock::Update() {
    if (IsOpened || !GameManager::Instance || !GameManager::Instance->onGame) return;
    DetectUpdate();
    DoorUpdate();
}

void WallBlock::DetectUpdate() { ObstacleKit::DetectGuys(*this); }

// Moving guys show in the label but do not help to open the wall.
void WallBlock::onGuyEntered(GuyController* guy) { ObstacleKit::CountGuy(guy, _EnterdCrowdCount, CrowdCount, false); }

// Opening is tested first, so a player whose last 10 guys all stand at a wall of 10 gets through.
// With 7 left and all 7 standing there the level is lost.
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
    // The collider goes at once, so it no longer blocks the guys while the animation plays; the
    // coins follow half a second later.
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
