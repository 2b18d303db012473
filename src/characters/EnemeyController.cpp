/*
 * Runs one enemy, which looks for guys, chases and faces one, and dies from a single hit. Each
 * frame the motion steps come before detection, so a target found now steers the body from the
 * next frame on. Starting a fight tells the guy and the enemy's own crowd, and remembers the guy's
 * crowd. That crowd then supplies the next target when the current one is lost, unless the enemy
 * fights at range.
 */
#include "characters/EnemeyController.h"

#include "characters/BloodSplate.h"
#include "characters/CharacterMotion.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyAnimation.h"
#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "feedback/SoundManager.h"
#include "game_flow/GameManager.h"

namespace burrow {

// Turning the animation's holder leaves this object's own transform unrotated. Without a separate
// holder the object itself is turned.
Transform* EnemeyController::visualBody() const {
    if (guyAnimation) {
        Transform* holder = guyAnimation->transform->parent();
        if (holder && holder != transform) return holder;
    }
    return transform;
}

// [SECTION] lifecycle

void EnemeyController::Start() { doStart(); }

// Also run by doReset. Both remembered positions start at the current one, so a relocated enemy
// does not appear to have moved, and the crowd is looked up through the parents, so parenting must
// come first.
void EnemeyController::doStart() {
    if (!m_Rigid) m_Rigid = GetComponent<Rigidbody2D>();
    flowDirection = Vector3(0, 1, 0);
    LastPositionSmooth = transform->position();
    LastPosition = LastPositionSmooth;
    enemeyCrowd = GetComponentInParent<EnemeyCrowd>();
    guyCrowdTarget = nullptr;
}

// Makes a used enemy ready for another life: clearing `isDeath` lets it die again, and its body
// stays kinematic until StartFight releases it.
void EnemeyController::doReset(bool RangeFight) {
    doStart();
    if (m_Rigid) m_Rigid->SetIsKinematic(true);
    isRange = RangeFight;
    colliders.fill(nullptr);
    isMoving = false;
    isFighting = false;
    isDeath = false;
    isFar = true;
    isMovingToTarget = false;
    Target = nullptr;
    if (m_Rigid && m_Rigid->velocity() != Vector2(0.0f)) m_Rigid->SetVelocity(Vector2(0.0f));
}

// [SECTION] frame

void EnemeyController::Update() {
    const float dt = Time::deltaTime;
    MovementUpdate(dt);
    if (guyAnimation) guyAnimation->MoveAnimation = isMoving;
    VelocityFlowUpdate(dt);
    RotationUpdate(dt);
    DetectUpdate(dt);
}

void EnemeyController::MovementUpdate(float dt) {
    Vector3 p = transform->position();
    // The smoothed position trails the real one by roughly a third of a second of travel, so the
    // 0.2 threshold corresponds to a steady speed of about 0.6 units per second.
    LastPositionSmooth += (p - LastPositionSmooth) * Mathf::Clamp01(3.0f * dt);
    isMoving = glm::length(p - LastPositionSmooth) >= CharacterMotion::MovingDistance;
}

void EnemeyController::VelocityFlowUpdate(float dt) {
    if (!m_Rigid) return;
    if (Target) {
        Vector3 d = Target->transform->position() - transform->position();
        // Standing exactly on the target gives no direction, so the previous one is kept.
        flowDirection = CharacterMotion::Unit(d, flowDirection);
        Vector2 dir(flowDirection);
        Vector2 v = m_Rigid->velocity() + dir * FollowForce * dt;
        // Over the limit, the velocity is replaced by full speed straight at the target, which
        // also drops any sideways drift.
        if (glm::length(v) > MaxVelocityMagnitude) v = dir * MaxVelocityMagnitude;
        m_Rigid->SetVelocity(v);
    } else if (m_Rigid->velocity() != Vector2(0.0f)) {
        // A dormant enemy stands still; writing zero again would only keep it awake.
        m_Rigid->SetVelocity(Vector2(0.0f));
    }
}

void EnemeyController::RotationUpdate(float dt) {
    Vector3 p = transform->position();
    CharacterMotion::TurnStep(visualBody(), p, Target ? Target->transform : nullptr, isMoving, LastPosition,
                              RotationSpeed, dt);
    LastPosition = p;
}

void EnemeyController::DetectUpdate(float dt) {
    if (Target) {
        if (isRange) isFar = !IsTargetNear();
        // Dropped before the crowd is asked below, so a replacement can be chosen in the same
        // frame.
        if (!Target->gameObject->activeInHierarchy()) Target = nullptr;
    }
    if (guyCrowdTarget) {
        if (guyCrowdTarget->guysCount() != 0) {
            ReDirectTarget();
        } else {
            guyCrowdTarget = nullptr;
            if (isFighting) EndFight();
        }
    }
    // The physics queries are limited to one round per CheackRate seconds; the steps above run
    // each frame.
    checkTime += dt;
    if (checkTime < CheackRate) return;
    checkTime = 0.0f;
    // While a guy crowd is being fought, ReDirectTarget supplies the targets and no search is
    // needed.
    if ((!isFar && Target) || guyCrowdTarget) return;
    Vector3 p = transform->position();
    // Within FightDistance a guy is taken without a sight check. In the wider ReachDistance
    // circle, ground on the line to him hides him.
    if (Physics2D::OverlapCircle(Vector2(p), FightDistance, detectMask, colliders.data(), 1) > 0) {
        Target = CharacterMotion::Find<GuyController>(colliders[0]);
    } else if (ReachDistance > FightDistance &&
               Physics2D::OverlapCircle(Vector2(p), ReachDistance, detectMask, colliders.data(), 1) > 0) {
        GuyController* seen = CharacterMotion::Find<GuyController>(colliders[0]);
        Vector2 to = seen ? Vector2(seen->transform->position() - p) : Vector2(0.0f);
        // Testing for a distance above zero guards the division; a guy at the same point counts as
        // visible.
        float distance = glm::length(to);
        bool blocked = distance > 0.0f && Physics2D::Raycast(Vector2(p), to / distance, distance, groundMask,
                                                            raycastHit2DBuffer.data(), 1) > 0;
        if (!blocked) Target = seen;
    }
    if (!Target) return;
    StartFight();
    // StartFight returns early when a fight is already on, so the crowd is recorded here as well.
    if (Target) guyCrowdTarget = Target->guyCrowd;
}

void EnemeyController::ReDirectTarget() {
    if (!guyCrowdTarget || isRange || Target) return;
    Target = guyCrowdTarget->GetCloserEnemey(transform);
    if (!Target) isMovingToTarget = false;
}

// [SECTION] fighting

void EnemeyController::StartFight() {
    if (isFighting) return;
    if (m_Rigid) {
        m_Rigid->SetIsKinematic(false);
        if (Target) {
            Vector2 d(Target->transform->position() - transform->position());
            float len = glm::length(d);
            // Redirects the existing speed without changing it: a velocity of (3, 4) toward a
            // target straight along x becomes (5, 0).
            if (len > 0.0f) m_Rigid->SetVelocity(d / len * glm::length(m_Rigid->velocity()));
        }
    }
    if (Target) Target->StartFight(this);
    isFighting = true;
    if (Target) guyCrowdTarget = Target->guyCrowd;
    if (enemeyCrowd) enemeyCrowd->OnGuyFightCrowd(this, Target.get());
}

// Clearing `isFighting` lets StartFight run again for a later crowd. The body is not made
// kinematic here; doReset does that.
void EnemeyController::EndFight() {
    isFar = true;
    isMovingToTarget = false;
    isFighting = false;
}

// Takes a target handed over by the caller without starting the fight itself. An enemy that is
// fighting, dead or already has a target keeps its state.
void EnemeyController::TargetFight(EnemeyController* sender, GuyController* guyController) {
    (void)sender;
    if (isFighting || isDeath || Target) return;
    if (guyController) {
        isMovingToTarget = true;
        Target = guyController;
        guyCrowdTarget = guyController->guyCrowd;
    } else {
        isMovingToTarget = false;
    }
}

void EnemeyController::TakeDamage(float Count, Entitie* Sender) {
    (void)Count;  // one hit kills
    // Anything but a guy striking is the caller's mistake; it then turns nobody on it.
    GuyController* guy = dynamic_cast<GuyController*>(Sender);
    // The crowd and the striker are told before DoDestroy, while this enemy is still in place.
    if (enemeyCrowd) enemeyCrowd->OnGuyFightCrowd(this, guy);
    if (Sender) Sender->KillCallBack(this);
    DoDestroy(true, 1);
}

void EnemeyController::KillCallBack(Entitie* Sender) {
    (void)Sender;
    // The guy crowd is kept, so the next DetectUpdate can pick another of its members.
    Target = nullptr;
}

bool EnemeyController::IsTargetNear() const {
    // The extra 0.5 gives some slack: with FightDistance 1, a target 1.4 away is still near.
    return Target && glm::length(Target->transform->position() - transform->position()) < FightDistance + 0.5f;
}

// This is the offset from the smoothed position, not a speed per second.
Vector3 EnemeyController::MovementVelocity() const { return transform->position() - LastPositionSmooth; }

// [SECTION] death

void EnemeyController::DoDestroy(bool withHitSound, int soundIndex) {
    // Set before anything else happens, the flag makes a second hit do nothing, so the sound,
    // splat and crowd notice occur once per life.
    if (isDeath) return;
    isDeath = true;
    if (withHitSound) {
        GameManager::VIB_Rigid_Instance();
        if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(soundIndex == 0 ? clip::Smash : clip::Hit, 0);
    }
    // Spawned before the enemy is handed back, while its position and parent are still those of
    // the death.
    BloodSplate::Spawn(BloodSplatePoolId, bloodSplate, transform->position(), transform->parent());
    if (enemeyCrowd)
        enemeyCrowd->OnEnemeyDestroyed(this);
    else
        gameObject->SetActive(false);
}

void EnemeyController::Reflect(Reflector& r) {
    Entitie::Reflect(r);
    r("detectMask", detectMask);
    r("groundMask", groundMask);
    r("CheackRate", CheackRate, Range::NonNegative());
    r("HitRate", HitRate, Range::NonNegative());
    r("DamageCount", DamageCount, Range::NonNegative());
    r("FightDistance", FightDistance, Range::NonNegative());
    r("ReachDistance", ReachDistance, Range::NonNegative());
    r("FollowForce", FollowForce);
    r("RotationSpeed", RotationSpeed);
    r("MaxVelocityMagnitude", MaxVelocityMagnitude, Range::NonNegative());
    r("guyAnimation", guyAnimation);
    r("SwordEffect", SwordEffect);
    r("bloodSplate", bloodSplate);
    r("Health", Health, Range::NonNegative());
    r("m_Rigid", m_Rigid);
}

}  // namespace burrow
