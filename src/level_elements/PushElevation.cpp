/*
 * Runs the final wall-pushing contest frame by frame. Nothing moves until onEnemies hears that the
 * final crowd is wiped out and sets isDoorOpened; from then on Update refreshes the pushers, moves
 * the wall by the balance of forces and judges its new height, in that order. The wall's transform
 * holds the real state: pushEvaluation is read back from it each frame, 0 at StartPoint and 1 at
 * EndPoint. A win or a loss sets isFinished, which halts the contest.
 */
#include "level_elements/PushElevation.h"

#include <algorithm>
#include <cmath>

#include "characters/Boss.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyController.h"
#include "economy/UpgradeItem.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "feedback/SoundManager.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameManager.h"
#include "game_flow/UIManager.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

PushElevation* PushElevation::Instance = nullptr;

PushElevation::PushElevation() { pushingCharacters.reserve(BufferSize); }

// With StartPoint at y 2, EndPoint at 10 and the wall at 4 the result is 0.25. It is not clamped,
// so a wall outside the two points gives a value below 0 or above 1. Equal heights give 0 instead
// of a division by zero, and a missing transform returns the last pushEvaluation.
float PushElevation::WallEvaluation() const {
    if (!PushCenterWall || !StartPoint || !EndPoint) return pushEvaluation;
    float s = StartPoint->position().y, e = EndPoint->position().y;
    return e != s ? (PushCenterWall->position().y - s) / (e - s) : 0.0f;
}

// The inverse of WallEvaluation: only y changes, and the unclamped lerp lets Reset restore a wall
// authored outside the two points.
void PushElevation::PlaceWall(float e) {
    if (!PushCenterWall || !StartPoint || !EndPoint) return;
    Vector3 p = PushCenterWall->position();
    p.y = Mathf::LerpUnclamped(StartPoint->position().y, EndPoint->position().y, e);
    PushCenterWall->SetPosition(p);
}

void PushElevation::VirtAwake() {
    Instance = this;
    // Taken before any push moves the wall, since Reset returns it to this height.
    OrgEvaluation = WallEvaluation();
    pushEvaluation = OrgEvaluation;
}

void PushElevation::VirtStart() {
    if (UpgradesShopManager::Instance) pushUpgradeItem = UpgradesShopManager::Instance->GetUpgradesShop(pushUpgradeItemID);
}

// Subscribed while enabled rather than once at creation, so a platform hidden and shown again by
// the level build still hears its crowd.
void PushElevation::OnEnable() {
    if (!finalEnemeyCrowd || subscribed_) return;
    // Remembers the crowd actually subscribed to, so OnDisable unsubscribes from that one even if
    // finalEnemeyCrowd has changed since.
    subscribed_ = finalEnemeyCrowd;
    subscribed_->onEnemiesArrayChanged.Add(this, &PushElevation::onEnemies);
}

void PushElevation::OnDisable() {
    if (subscribed_) subscribed_->onEnemiesArrayChanged.Remove(this, &PushElevation::onEnemies);
    subscribed_ = nullptr;
}

void PushElevation::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PushElevation::Reset() {
    isFinished = false;
    if (boss) {
        boss->isFall = false;
        boss->isPushing = false;
    }
    PlaceWall(OrgEvaluation);
    for (const Ref<GuyController>& g : pushingCharacters)
        if (g) g->isPushing = false;
    pushingCharacters.clear();
}

void PushElevation::onEnemies(EnemeyCrowd*, int) {
    // Opens once, on the wipe-out: the level build's first count of the still empty crowd is 0 too.
    if (isDoorOpened || !finalEnemeyCrowd || !finalEnemeyCrowd->isCleared()) return;
    if (Collider) Collider->SetActive(false);
    ObstacleKit::Sound(clip::fireworks);
    ObstacleKit::Sound(clip::fitality);
    isDoorOpened = true;
    if (openDoor) openDoor->SetTrigger("Open");
    GameManager::VIB_Soft_Instance();
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
    ObstacleKit::Play(effect);
}

void PushElevation::AddExternelPush() {
    if (pushingCharacters.empty()) return;
    ExternelPush += ExternelPushForcePerTap;
    if (UIManager::Instance) UIManager::Instance->TapBarFill();
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(2);
}

void PushElevation::Update() {
    FinalSector::Update();
    if (!isDoorOpened || isFinished) return;
    DetectUpdate();
    PushUpdate(Time::deltaTime);
    DecisionUpdate();
}

void PushElevation::DetectUpdate() {
    detectTime += Time::deltaTime;
    if (detectTime < DetectRate) return;
    detectTime = 0.0f;
    const Transform* box = detectorTransform ? detectorTransform : transform;
    int n = ObstacleKit::OverlapTransformBox(box, Physics2D::kAllLayers, collidersBuffer.data(), BufferSize);
    isDetected = n > 0;
    // An empty query keeps the pushers: a frame of nobody in the box is not the end of the push.
    if (!isDetected) return;
    // Flags are lowered on the whole old list first, so a guy who left the box stops pushing;
    // those still inside get theirs back from OnCharacterEnter.
    for (const Ref<GuyController>& g : pushingCharacters)
        if (g) g->isPushing = false;
    pushingCharacters.clear();
    for (int i = 0; i < n; ++i) OnCharacterEnter(ObstacleKit::Find<GuyController>(collidersBuffer[static_cast<size_t>(i)]));
}

void PushElevation::OnCharacterEnter(GuyController* guy) {
    if (!guy) return;
    guy->isPushing = true;
    // A guy with several colliders can come up more than once in a query, yet must weigh in the
    // push once.
    if (std::find(pushingCharacters.begin(), pushingCharacters.end(), guy) != pushingCharacters.end()) return;
    if (!isFirstDetected) {
        isFirstDetected = true;
        if (CameraManagement::Instance) CameraManagement::Instance->SetCamIndex(1, false);
        if (UIManager* ui = UIManager::Instance) {
            ui->HideAll();
            ui->ShowBossFight();
            ui->ShowTapBarPanel();
        }
        if (pushUpgradeItem)
            if (const UpgradeItem* bought = pushUpgradeItem->getShopedItem()) additionelCrowd = bought->Count;
    }
    pushingCharacters.push_back(guy);
}

void PushElevation::PushUpdate(float dt) {
    float e = WallEvaluation();
    pushEvaluation = e;
    // With nobody pushing, the wall, the forces and the tap boost all hold still.
    if (pushingCharacters.empty()) return;
    if (UIManager::Instance) UIManager::Instance->SetTapBarFill(Mathf::Clamp(ExternelPush, 0.0f, 1.2f));
    float bossForce = boss ? boss->PushForce() : 0.0f;
    if (boss) boss->isPushing = true;
    BossPushForce = Mathf::Lerp(BossPushForce, bossForce, 4.0f * dt);
    // Ten guys plus 5 bought ones at 0.2 each aim for a force of 3, which guysPushForce approaches
    // gradually.
    float pushers = static_cast<float>(static_cast<int>(pushingCharacters.size()) + additionelCrowd);
    guysPushForce = Mathf::Lerp(guysPushForce, PushForcePerCharacter * pushers, 2.0f * dt);
    // Grows while the push lasts and works for whichever side leads, so the contest speeds up. At
    // FinishingForceMag 1 it gains 0.4 per second without taps and 4.8 at full boost.
    finishingForce += dt * FinishingForceMag * 4.0f * Mathf::Clamp(ExternelPush, 0.1f, 1.2f);
    bool guysLead = bossForce <= guysPushForce;
    isWinnig = guysLead;
    PushForce = BossPushForce - guysPushForce;
    if (CameraManagement::Instance) CameraManagement::Instance->FreeFollow = true;
    float k = guysLead ? Mathf::Clamp(ExternelPush, 0.2f, 1.2f) : 1.0f;
    float F = guysLead ? finishingForce : -finishingForce;
    // PushForce is positive when the boss is stronger, F when the guys lead. With e 0.5, k 0.5,
    // PushForce -1, dt 0.02, F 5 and WallMass 100 the target is 0.5 + 0.5 * 5.02 / 100 = 0.5251;
    // the lerp below then covers 4% of the gap, to about 0.501.
    float target = Mathf::Clamp01(e - k * (PushForce * dt - F) / WallMass);
    e = Mathf::Lerp(e, target, 2.0f * dt);
    pushEvaluation = e;
    // Decay of 0.4 per second uses up a 0.2 tap in half a second, down to the floor of 0.1.
    ExternelPush = Mathf::Clamp(ExternelPush - 0.4f * dt, 0.1f, 1.2f);
    PlaceWall(e);
    // Free follow frames the last position reported. Level elements update after the guys, so this
    // report of the wall comes last: the view holds the contest, not whichever guy (often a
    // straggler far up the course) happened to report last.
    if (CameraManagement::Instance && PushCenterWall)
        CameraManagement::Instance->doCharacterPosition(PushCenterWall->position(), false);
}

// The wall must start at LoseEvaluation or higher, or the level is lost on the first frame after
// the door opens. From there up to CloseEvaluation nothing is decided and the camera stays as it
// was.
void PushElevation::DecisionUpdate() {
    float e = pushEvaluation;
    UIManager* ui = UIManager::Instance;
    if (e > KickEvaluation) {
        PushBoss();
        if (ui) {
            ui->HideTapBarPanel();
            ui->HideAll();
        }
        isFinished = true;
    } else if (e >= CloseEvaluation) {
        if (CameraManagement::Instance) CameraManagement::Instance->SetCamIndex(2, false);
    } else if (e < LoseEvaluation) {
        if (ui) {
            ui->HideTapBarPanel();
            ui->HideAll();
        }
        isFinished = true;
        if (boss) boss->isPushing = false;
        if (GameManager::Instance) GameManager::Instance->GameOver();
    }
}

void PushElevation::PushBoss() {
    if (CameraManagement::Instance) CameraManagement::Instance->SetCamIndex(3, false);
    // Only the size of the margin counts, as PushForce is negative when the guys are stronger: -6
    // against a KickingForce of 3 gives 2.
    float kick = KickingForce != 0.0f ? std::fabs(PushForce / KickingForce) : 0.0f;
    if (boss) boss->StartKick(kick);
}

void PushElevation::Reflect(Reflector& r) {
    FinalSector::Reflect(r);
    r("DetectRate", DetectRate, Range::NonNegative());
    r("openDoor", openDoor);
    r("StartPoint", StartPoint);
    r("EndPoint", EndPoint);
    r("PushCenterWall", PushCenterWall);
    r("detectorTransform", detectorTransform);
    r("boss", boss);
    r("PushForcePerCharacter", PushForcePerCharacter, Range::NonNegative());
    r("ExternelPushForcePerTap", ExternelPushForcePerTap, Range::NonNegative());
    r("WallMass", WallMass, Range::NonNegative());
    r("FinishingForceMag", FinishingForceMag, Range::NonNegative());
    r("KickingForce", KickingForce, Range::NonNegative());
    r("finalEnemeyCrowd", finalEnemeyCrowd);
    r("pushUpgradeItemID", pushUpgradeItemID);
}

}  // namespace burrow
