/*
 * Runs the boss from pushing to payout. StartKick fixes the start and end of the flight, and
 * Update then moves the camera and calls KickUpdate each frame until isFinished. A flight that
 * runs its full course schedules the payout itself; one stopped by OnWall waits for
 * OnWallFinished, called from the animation. Both ways end in WinPayout, which declares the win
 * and gives the coins after a delay.
 */
#include "characters/Boss.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "economy/CoinsManager.h"
#include "feedback/SoundManager.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameManager.h"
#include "level_elements/Explosion.h"

namespace burrow {

namespace {
void Sound(clip c) {
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(c, 0);
}
}  // namespace

// Without a GameManager, or for a difficulty not listed, the tutorial force applies.
float Boss::getPushForce() const {
    DifficultyState d = GameManager::Instance ? GameManager::Instance->currentLevelsSectionInfo.difficultyState
                                              : DifficultyState::Tutoriale;
    switch (d) {
        case DifficultyState::Easy: return PushForceEasy;
        case DifficultyState::Meduime: return PushForceMeduime;
        case DifficultyState::Hard: return PushForceHard;
        default: return PushForceTuto;
    }
}

void Boss::Start() {
    // Kept because the flight overwrites the pivot's local y, while x and z must stay at rest.
    if (HeightPivot) HeightPivotOrg = HeightPivot->localPosition();
    // Null entries are dropped here, so KickUpdate can loop over the list without checking.
    MainModuleParticleSystems.clear();
    for (ParticleSystem* p : particleSystems)
        if (p) MainModuleParticleSystems.push_back(p);
}

void Boss::AnimationFlagsUpdate() {
    if (guyAnimation) {
        guyAnimation->SetBool("IsPushing", isPushing);
        guyAnimation->SetBool("IsFalling", isFall);
        guyAnimation->SetBool("IsKicked", isKicked);
        // Written before KickUpdate, which overrides it with the slow-motion rate during the
        // flight; once the flight is over, the animation is back at normal rate.
        guyAnimation->SetFloat("TimeScale", 1.0f);
    }
    if (WallAnimation) WallAnimation->SetBool("IsKicked", isKicked);
}

void Boss::Update() {
    AnimationFlagsUpdate();
    if (!isKicked) return;
    CameraManagement* cam = CameraManagement::Instance;
    if (cam && CPivot && Pivot) {
        cam->FreeFollow = false;
        Vector3 c = CPivot->position();
        // Followed even once the level is over, so the camera stays on the flight's end.
        cam->doCharacterPosition(Vector3(c.x, c.y, Pivot->position().z), true);
        cam->PushFovEvaluation = kickEvaluation;
    }
    // The camera code above still runs when the game is over or the flight finished; only the
    // movement stops.
    if (!GameManager::Instance || !GameManager::Instance->onGame || isFinished) return;
    KickUpdate(Time::deltaTime);
}

void Boss::KickUpdate(float dt) {
    CameraManagement* cam = CameraManagement::Instance;
    // Tests the progress computed in the previous frame, so the end is noticed one frame after the
    // pivot passes the mark. Setting isFinished keeps Update from coming back here and scheduling
    // a second payout.
    if (kickEvaluation >= FinishEvaluation) {
        isFinished = true;
        SchedulePayout();
        if (cam) cam->ActivePushFov = false;
    }
    // IsDown makes the trigger fire once.
    if (!IsDown && kickEvaluation >= startDownEvaluation) {
        IsDown = true;
        if (guyAnimation) guyAnimation->SetTrigger("Ragdoll");
    }
    if (!Pivot) return;
    float span = kick_ToPosition.y - kick_FromPosition.y;
    // Progress is the share of the y distance covered: from y 10 with a kick of 40, y 20 gives 10
    // / 40 = 0.25. A zero span counts as complete instead of dividing by zero.
    kickEvaluation = span != 0.0f ? (Pivot->position().y - kick_FromPosition.y) / span : 1.0f;

    SlowTime += dt;
    // The rate climbs from 0 after the kick: with a duration of 2 s, 0.5 s gives 0.25. A duration
    // of 0 skips the slow motion. Particles, explosion and both animators share this one value, so
    // they stay in step.
    float t = SlowMotionDuration > 0.0f ? SlowTime / SlowMotionDuration : 1.0f;
    for (ParticleSystem* p : MainModuleParticleSystems) p->simulationSpeed = t;
    if (explosionEffect) explosionEffect->timeScale = t;
    if (guyAnimation) guyAnimation->SetFloat("TimeScale", t);
    if (WallAnimation) WallAnimation->SetFloat("TimeScale", t);

    // The distance for this frame: the speed curve is read by progress, the slow-motion curve by
    // time since the kick.
    float step = VelocityEvaltuation.Evaluate(kickEvaluation) * dt * KickSpeed * StartSlowMotion.Evaluate(t);
    Vector3 p = Pivot->position();
    Vector3 to = kick_ToPosition - p;
    float distance = glm::length(to);
    // Snaps to the target when the step would reach or pass it, which prevents overshoot; the zero
    // test guards the division by distance.
    Pivot->SetPosition(distance <= step || distance <= 0.0f ? kick_ToPosition : p + to / distance * step);

    // The arc's height replaces the pivot's y outright and is not added to its rest value.
    if (HeightPivot)
        HeightPivot->SetLocalPosition(
            Vector3(HeightPivotOrg.x, KickHeightCurve.Evaluate(kickEvaluation) * KickHeight, HeightPivotOrg.z));
}

void Boss::StartKick(float kickForce) {
    // Progress and slow-motion time restart together, so the first flight frame reads both curves
    // near their beginning.
    kickEvaluation = 0.0f;
    SlowTime = 0.0f;
    if (particleSystemsWind) particleSystemsWind->Play();
    if (explosionEffect) explosionEffect->Restart();
    if (CameraManagement* cam = CameraManagement::Instance) {
        cam->ActivePushFov = true;
        cam->ShakeCam(1);
    }
    if (ShockEffect) {
        ShockEffect->gameObject->SetActive(true);
        ShockEffect->Play();
    }
    Sound(clip::BigBossPunch);
    Sound(clip::Wind);
    isKicked = true;
    kick_FromPosition = Pivot ? Pivot->position() : transform->position();
    // The force is used as a distance along y: from y 12 a force of 30 ends at y 42.
    kick_ToPosition = kick_FromPosition + Vector3(0.0f, kickForce, 0.0f);
}

void Boss::OnWall(Transform* stopPivot) {
    // Further wall contacts are ignored, so the pose and the trigger are applied once.
    if (isOnWall) return;
    // Height and the local z offsets go to zero, so the boss meets the wall without what the
    // flight had added.
    if (HeightPivot) HeightPivot->SetLocalPosition(Vector3(HeightPivotOrg.x, 0.0f, HeightPivotOrg.z));
    if (CPivot) {
        Vector3 c = CPivot->localPosition();
        CPivot->SetLocalPosition(Vector3(c.x, c.y, 0.0f));
    }
    if (guyAnimation) {
        Transform* a = guyAnimation->transform;
        Vector3 l = a->localPosition();
        a->SetLocalPosition(Vector3(l.x, l.y, 0.0f));
    }
    if (Pivot && stopPivot) {
        Vector3 p = Pivot->position();
        // Only y is taken from the stop pivot; the boss keeps its own x and z.
        Pivot->SetPosition(Vector3(p.x, stopPivot->position().y, p.z));
    }
    if (Wind) Wind->SetActive(false);
    isOnWall = true;
    // Marks the boss as down without the ragdoll, as the wall animation takes over.
    IsDown = true;
    if (guyAnimation) guyAnimation->SetTrigger("Wall");
    // Ends KickUpdate, and with it the payout at the flight's end.
    isFinished = true;
    if (CameraManagement::Instance) CameraManagement::Instance->ActivePushFov = false;
}

void Boss::OnWallFinished() { SchedulePayout(); }

void Boss::Shake() {
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
}

void Boss::SchedulePayout() {
    if (!GameManager::Instance) return;
    // The delayed call uses this boss, so it is passed along with the callback.
    GameManager::Instance->delayedCalls().Add(PayoutDelay, [this] { WinPayout(); }, this);
}

void Boss::WinPayout() {
    // Looked up again, since the manager may have gone during the delay.
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->Win(3, 1);
    Sound(clip::fireworks);
    // The win is already declared, so a missing CoinsManager costs only the coins.
    if (!CoinsManager::Instance) return;
    // An authored bonus out of range must neither wrap nor go negative.
    int amount = CoinsManager::AwardOf(gm->LevelBonus * 100.0f);
    Vector3 from = CPivot ? CPivot->position() : transform->position();
    // The coins start at the boss's place on the screen, so its world position is projected first.
    if (Camera* cam = Camera::main()) from = cam->WorldToScreenPoint(from);
    CoinsManager::Instance->AddCoins(from, amount, false);
}

void Boss::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("explosionEffect", explosionEffect);
    r("guyAnimation", guyAnimation);
    r("WallAnimation", WallAnimation);
    r("particleSystems", particleSystems);
    r("particleSystemsWind", particleSystemsWind);
    r("Pivot", Pivot);
    r("HeightPivot", HeightPivot);
    r("CPivot", CPivot);
    r("Wind", Wind);
    r("ShockEffect", ShockEffect);
    r("KickSpeed", KickSpeed);
    r("SlowMotionDuration", SlowMotionDuration);
    r("startDownEvaluation", startDownEvaluation);
    r("KickHeight", KickHeight);
    r("KickHeightCurve", KickHeightCurve);
    r("StartSlowMotion", StartSlowMotion);
    r("VelocityEvaltuation", VelocityEvaltuation);
    r("PushForceTuto", PushForceTuto);
    r("PushForceEasy", PushForceEasy);
    r("PushForceMeduime", PushForceMeduime);
    r("PushForceHard", PushForceHard);
}

}  // namespace burrow
