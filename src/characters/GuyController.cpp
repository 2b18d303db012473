/*
 * Drives one guy through a pooled life: it measures its motion, steers, turns, looks for enemies,
 * and dies on touching one or after idling too far from its crowd. Each frame Update measures
 * movement first, because animation, turning and the idle clock read isMoving, and searches after
 * steering, so a new Target pulls from the next frame on. Wall probing runs apart, from a queue
 * held by the game manager, and leaves its result in EdgeAvoidingForce for the steering. A hole
 * takes the guy through Teleport, FinishFalling and ExitHole, in that order. doReset must clear
 * whatever the last life left, since the instance is reused.
 */
#include "characters/GuyController.h"

#include <algorithm>
#include <cmath>

#include "characters/BloodSplate.h"
#include "characters/CharacterMotion.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyAnimation.h"
#include "characters/GuyCrowd.h"
#include "economy/CharacterSkinHandler.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "feedback/SoundManager.h"
#include "game_flow/Action.h"
#include "game_flow/GameManager.h"
#include "level_elements/ExitHole.h"
#include "level_elements/Multiplicator.h"

namespace burrow {

namespace {
// Guys standing farther than this from the crowd's progress point count as left behind.
constexpr float kIdleDistance = 4.4f;
constexpr float kIdleSeconds = 3.0f;
// Sideways push that frees a guy stuck on a wall, units/s^2 along world x.
constexpr float kEdgePush = 15.0f;
// The least time between two wall probes; a guy on the move puts its probe off for longer.
constexpr float kEdgeDetectPeriod = 0.2f;

void PlaySound(clip c) {
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(c, 0);
}
}  // namespace

GuyController::GuyController() {
    // Gate ids pile up over a run; room for many gates avoids growing in play.
    dublicatorsIds.reserve(32);
}

// Turning and the blood splat use this child when there is one, so the root that carries the
// physics body is not rotated by them.
Transform* GuyController::visualBody() const { return FallAnimation ? FallAnimation->transform : transform; }

// [SECTION] lifecycle

void GuyController::OnEnable() {
    // The queue is shared by the guys, and an entry matches on both instance and method. The
    // search keeps a guy enabled again from being probed twice per pass.
    auto& queue = GameManager::SecenceFireFuntions;
    bool queued = std::any_of(queue.begin(), queue.end(), [this](const Action& a) { return a.Is(this, &GuyController::DetectEdge); });
    if (!queued) queue.push_back(Action::Of(this, &GuyController::DetectEdge));

    // The item is kept once found; a guy enabled before the manager exists looks again at its next
    // enabling.
    if (!pushUpgradeItem && UpgradesShopManager::Instance)
        pushUpgradeItem = UpgradesShopManager::Instance->GetUpgradesShop(pushUpgradeItemID);
    if (pushUpgradeItem && UpgradesShopManager::Instance)
        pushUpgradeItem->onUpgraded.Add(this, &GuyController::UpgradesShopUpdated);

    // The fall tween's end is hooked once for the instance's whole life.
    if (!fallHooked_ && FallAnimation) {
        FallAnimation->onComplete.Add(this, &GuyController::OnFallCompleted);
        fallHooked_ = true;
    }
}

// Undoes what OnEnable registered, so a pooled guy is neither probed nor told of upgrades. One
// erase is enough because OnEnable lets in a single entry, and the loop must stop there since
// erasing invalidates the iterator.
void GuyController::OnDisable() {
    auto& queue = GameManager::SecenceFireFuntions;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->Is(this, &GuyController::DetectEdge)) {
            queue.erase(it);
            break;
        }
    }
    // Without the manager the scene is being torn down and the line may already be gone.
    if (pushUpgradeItem && UpgradesShopManager::Instance)
        pushUpgradeItem->onUpgraded.Remove(this, &GuyController::UpgradesShopUpdated);
}

void GuyController::Start() {
    doStart();
    if (characterSkinHandler) characterSkinHandler->Initialize();
}

// Binds the guy to its body and to the crowd above it, so it must already be parented under that
// crowd. Both last positions start at the present place; otherwise a reused guy would seem to have
// run there from where it died.
void GuyController::doStart() {
    m_Rigid = GetComponent<Rigidbody2D>();
    flowDirection = Vector3(0, 1, 0);
    LastPositionSmooth = transform->position();
    LastPosition = LastPositionSmooth;
    // Taken while still 0 and then kept: a later life could otherwise read the zero gravity of a
    // fight as the normal one.
    if (OrgGravity == 0.0f && m_Rigid) OrgGravity = m_Rigid->gravityScale();
    guyCrowd = GetComponentInParent<GuyCrowd>();
    EnemeyCrowdTarget = nullptr;
}

// Call this after placing and parenting the guy, because doStart reads both. It also forgets the
// enemy crowd through doStart.
void GuyController::doReset(bool InGame) {
    if (InGame && UpgradeEffect) UpgradeEffect->Play();
    doStart();
    // A new life: the gates this instance passed in its last one are not this guy's, nor its
    // pushes and clocks.
    dublicatorsIds.clear();
    dubNumbs = 0;
    EdgeAvoidingForce = Vector2(0.0f);
    checkTime = 0.0f;
    detectTime = 0.0f;
    // The visual children are put back whatever tween was cut short by the last death.
    if (FallAnimation) {
        FallAnimation->transform->SetLocalScale(Vector3(1.0f));
        FallAnimation->transform->SetLocalPosition(Vector3(0.0f));
    }
    // A tween that sits on the guy's own transform is left out here and below, so the root keeps
    // the scale it was given.
    if (ScaleAnimation && ScaleAnimation->transform != transform) ScaleAnimation->transform->SetLocalScale(Vector3(1.0f));
    if (tweenAnimation && tweenAnimation->transform != transform) tweenAnimation->transform->SetLocalScale(Vector3(1.0f));
    isInHole = false;
    isFaliling = false;
    ExitFallingHole = nullptr;
    // A guy that died while waiting in a hole had its body switched off.
    if (m_Rigid) m_Rigid->SetSimulated(true);
    colliders.fill(nullptr);
    isMoving = false;
    isPushing = false;
    isFighting = false;
    isDeath = false;
    isFar = true;
    isMovingToTarget = false;
    Target = nullptr;
    timeDestoryIdle = 0.0f;
    // A life that ended in a fight left the body weightless; a new guy must fall at once.
    if (m_Rigid && OrgGravity != 0.0f && m_Rigid->gravityScale() != OrgGravity) m_Rigid->SetGravityScale(OrgGravity);
}

// [SECTION] frame

void GuyController::Update() {
    const float dt = Time::deltaTime;
    MovementUpdate(dt);
    if (guyAnimation) {
        guyAnimation->MoveAnimation = isMoving;
        guyAnimation->IsPushing = isPushing;
    }
    VelocityFlowUpdate(dt);
    RotationUpdate(dt);
    DetectUpdate(dt);
    if (guyCrowd) guyCrowd->doCharacterPosition(transform->position());
    IdleUpdate(dt);
}

// The smoothed position trails the real one, and the gap between them tells moving from standing.
// At a steady 3 units/s the gap settles near 1 unit (speed / 3), so one jolt in a settled pile
// hardly counts. The clamp stops a frame longer than a third of a second from overshooting.
void GuyController::MovementUpdate(float dt) {
    Vector3 p = transform->position();
    LastPositionSmooth += (p - LastPositionSmooth) * Mathf::Clamp01(3.0f * dt);
    isMoving = glm::length(p - LastPositionSmooth) >= CharacterMotion::MovingDistance;
}

// Picks one of three modes by priority: in a hole, chasing a Target, or running free. Velocity and
// gravity are worked out on copies and written back at the end.
void GuyController::VelocityFlowUpdate(float dt) {
    if (!m_Rigid) return;
    float g = m_Rigid->gravityScale();
    const Vector2 v0 = m_Rigid->velocity();
    Vector2 v = v0;
    float gNew = g;
    if (isInHole) {
        // Fades gravity out quickly while falling into the hole: at dt 0.02 each frame takes off
        // 40 percent, so 1 becomes 0.6, then 0.36.
        gNew = g + (0.0f - g) * Mathf::Clamp01(20.0f * dt);
    } else if (Target) {
        Vector3 d = Target->transform->position() - transform->position();
        flowDirection = CharacterMotion::Unit(d, flowDirection);
        Vector2 dir(flowDirection);
        v += dir * FollowForce * dt;
        gNew = 0.0f;
        // Above the limit the whole velocity is laid along the line to the target, which also
        // drops any sideways drift; below it the drift stays.
        if (glm::length(v) > MaxVelocityMagnitude) v = dir * MaxVelocityMagnitude;
    } else {
        // Eases gravity back after a fight instead of snapping: at dt 0.02 a frame closes 6
        // percent of the gap to OrgGravity.
        gNew = g + (OrgGravity - g) * Mathf::Clamp01(3.0f * dt);
        if (isPushing) {
            if (glm::length(v) > MaxVelocityMagnitudeOnPushing) v = glm::normalize(v) * MaxVelocityMagnitude;
        } else {
            // The push dies away by itself. With 15 and dt 0.02 the first frame adds 0.3 and
            // leaves 14.4; if no probe renews it, the pushes add up to about 7.5 units/s.
            v += EdgeAvoidingForce * dt;
            EdgeAvoidingForce *= 1.0f - Mathf::Clamp01(2.0f * dt);
            if (glm::length(v) > MaxVelocityMagnitude) v = glm::normalize(v) * MaxVelocityMagnitude;
        }
    }
    // Writing an unchanged value would still wake the body: a settled pile must be left to sleep.
    if (gNew != g) m_Rigid->SetGravityScale(gNew);
    if (v != v0) m_Rigid->SetVelocity(v);
}

void GuyController::RotationUpdate(float dt) {
    Vector3 p = transform->position();
    CharacterMotion::TurnStep(visualBody(), p, Target ? Target->transform : nullptr, isMoving, LastPosition,
                              RotationSpeed, dt);
    // Stored after the turn, which needs the previous frame's position to see the direction of
    // motion.
    LastPosition = p;
}

void GuyController::DetectUpdate(float dt) {
    // A dead enemy is deactivated and may be pooled, so an inactive one is dropped before anything
    // steers toward it.
    if (Target && !Target->gameObject->activeInHierarchy()) Target = nullptr;
    // While the engaged crowd still counts enemies, a guy without a target takes the nearest one;
    // when the count reaches 0 the fight ends and the timed search below takes over again.
    if (EnemeyCrowdTarget) {
        if (EnemeyCrowdTarget->enemeysCount() != 0) {
            ReDirectTarget();
        } else {
            EnemeyCrowdTarget = nullptr;
            if (isFighting) EndFight();
        }
    }
    checkTime += dt;
    if (checkTime < CheackRate) return;
    checkTime = 0.0f;
    // A guy engaged with a crowd gets its targets from that crowd, so the physics search is
    // skipped.
    if ((!isFar && Target) || EnemeyCrowdTarget) return;
    Vector3 p = transform->position();
    // The buffer holds one result, so this finds some enemy in range, not necessarily the nearest.
    int found = Physics2D::OverlapCircle(Vector2(p), FightDistance, detectMask, colliders.data(), 1);
    isDetect = found > 0;
    if (!isDetect) return;
    Target = CharacterMotion::Find<EnemeyController>(colliders[0]);
    if (!Target) return;
    // Ground between guy and enemy cancels the find. The ray needs a unit direction, so a distance
    // of 0 skips it: dividing by it would give no direction, and nothing can stand between.
    Vector3 to = Target->transform->position() - p;
    float distance = glm::length(Vector2(to));
    if (distance > 0.0f &&
        Physics2D::Raycast(Vector2(p), Vector2(to) / distance, distance, GroundMask, raycastHit2DBuffer.data(), 1) > 0)
        Target = nullptr;
    if (!Target) return;
    // Set here as well as in StartFight, which returns early for a guy already fighting.
    EnemeyCrowdTarget = Target->enemeyCrowd;
    StartFight();
}

// Removes a guy left behind. It must be far away, still, and in an unfinished game for more than 3
// seconds on end; a single frame that breaks one of these starts the clock again.
void GuyController::IdleUpdate(float dt) {
    if (!guyCrowd) return;
    bool finished = GameManager::Instance && GameManager::Instance->IsFinished;
    // A guy queued below a hole's exit waits for the exit, not for the crowd.
    if (isInHole) {
        timeDestoryIdle = 0.0f;
        return;
    }
    if (glm::length(transform->position() - guyCrowd->crowdPosition) > kIdleDistance && !isMoving && !finished) {
        timeDestoryIdle += dt;
        if (timeDestoryIdle > kIdleSeconds) {
            timeDestoryIdle = 0.0f;
            // Dies without sound or vibration, though a splat still appears.
            DoDestroy(false, 0);
        }
    } else {
        timeDestoryIdle = 0.0f;
    }
}

// Probes four small circles around a standing guy for ground. Time keeps adding up while it moves,
// so a guy that has run for a while is probed on the first call after it stops.
void GuyController::DetectEdge() {
    detectTime += Time::deltaTime;
    if (detectTime < kEdgeDetectPeriod || isMoving) return;
    detectTime = 0.0f;
    const float L = _seperateLenght, r = _seperateRaduis, a = _seperateAngle;
    const Vector2 p(transform->position());
    const Vector2 right(1, 0), up(0, 1);
    auto touches = [&](Vector2 centre) {
        return Physics2D::OverlapCircle(centre, r, GroundMask, colliderBuffer.data(), static_cast<int>(colliderBuffer.size())) > 0;
    };
    LeftSideDetect = touches(p - L * right);
    LeftDetect = touches(p + L * std::sin(a) * up + L * std::cos(a) * right);
    RightSideDetect = touches(p + L * right);
    RightDetect = touches(p + L * std::sin(a) * up - L * std::cos(a) * right);
    // A single hit among the two angled probes decides first. When both or neither hit, the side
    // probes decide, each pushing away from its own wall. With no hit the old force is left to
    // fade in VelocityFlowUpdate.
    if (LeftDetect && !RightDetect) {
        EdgeAvoidingForce = Vector2(kEdgePush, 0);
    } else if (RightDetect && !LeftDetect) {
        EdgeAvoidingForce = Vector2(-kEdgePush, 0);
    } else if (LeftSideDetect) {
        EdgeAvoidingForce = Vector2(kEdgePush, 0);
    } else if (RightSideDetect) {
        EdgeAvoidingForce = Vector2(-kEdgePush, 0);
    }
}

// [SECTION] fighting

void GuyController::ReDirectTarget() {
    // Keeps a target that is still held; DetectUpdate has already cleared one that went inactive.
    if (!EnemeyCrowdTarget || Target) return;
    Target = EnemeyCrowdTarget->GetCloserEnemey(transform);
    if (!Target) isMovingToTarget = false;
}

void GuyController::StartFight() {
    if (isFighting) return;
    if (Target && m_Rigid) {
        Vector2 v = m_Rigid->velocity();
        Vector2 d(Target->transform->position() - transform->position());
        float len = glm::length(d);
        // Turns the present velocity toward the target and keeps its speed: moving at (0, -3) with
        // the target at offset (4, 3), the length is 5 and the new velocity is (2.4, 1.8), again 3
        // units/s.
        if (len > 0.0f) m_Rigid->SetVelocity(d / len * glm::length(v));
    }
    isFighting = true;
    if (Target) EnemeyCrowdTarget = Target->enemeyCrowd;
}

// Lets a caller name the enemy. Target is set before the plain StartFight because that one aims
// the velocity at it; a guy already fighting keeps its own.
void GuyController::StartFight(EnemeyController* enemeyController) {
    if (isFighting) return;
    Target = enemeyController;
    EnemeyCrowdTarget = enemeyController ? enemeyController->enemeyCrowd : nullptr;
    StartFight();
}

// Leaves gravity alone: VelocityFlowUpdate brings it back once there is no Target.
void GuyController::EndFight() {
    isFar = true;
    isMovingToTarget = false;
    isFighting = false;
}

void GuyController::OnCollisionEnter2D(const Collision2D& collision) {
    if (isDeath || !collision.gameObject || !collision.gameObject->CompareTag(enemeyTag)) return;
    EnemeyController* enemy = CharacterMotion::Find<EnemeyController>(collision.collider);
    if (!enemy) enemy = collision.gameObject->GetComponent<EnemeyController>();
    // An enemy already dead takes no further guy with it, so one enemy is traded for one guy even
    // when several touch it at once.
    if (!enemy || enemy->isDeath) return;
    // The enemy is hit while this guy is still active, as DoDestroy deactivates it.
    enemy->TakeDamage(100.0f, this);
    DoDestroy(false, 0);
}

void GuyController::DoDamageTrigger() {
    if (Target) Target->TakeDamage(DamageCount, this);
    if (SwordEffect) SwordEffect->Play();
}

void GuyController::TakeDamage(float Count, Entitie* Sender) {
    (void)Count;  // one hit kills
    // The killer hears of it before this guy is deactivated and handed back to its crowd.
    if (Sender) Sender->KillCallBack(this);
    DoDestroy(true, 1);
}

// Allows half a unit beyond the search radius: with a FightDistance of 1, a target 1.4 away is
// near and one 1.5 away is not.
bool GuyController::IsTargetNear() const {
    return Target && glm::length(Target->transform->position() - transform->position()) < FightDistance + 0.5f;
}

void GuyController::ResetHealth() {
    Health = 100.0f;
    Target = nullptr;
}

// [SECTION] death

void GuyController::DoDestroy(bool withHitSound, int soundIndex) {
    // Several causes can kill a guy in the same frame; the first wins, and the flag holds until
    // doReset.
    if (isDeath) return;
    if (withHitSound) {
        GameManager::VIB_Rigid_Instance();
        PlaySound(soundIndex == 0 ? clip::Smash : clip::Hit);
    }
    isDeath = true;
    // Spawned first, while the guy still has its place and parent. Deactivating then runs
    // OnDisable, and the crowd is told last, when the guy is already out of play.
    BloodSplate::Spawn(BloodSplatePoolId, bloodSplate, visualBody()->position(), transform->parent());
    gameObject->SetActive(false);
    if (guyCrowd) guyCrowd->OnGuyDestroyed(this);
}

// [SECTION] gates, idle guys and holes

bool GuyController::DoDublicate(Multiplicator* multiplicator) {
    if (!multiplicator) return false;
    int id = multiplicator->id;
    if (std::find(dublicatorsIds.begin(), dublicatorsIds.end(), id) != dublicatorsIds.end()) return false;
    dublicatorsIds.push_back(id);
    dubNumbs += 1;
    // A gate labelled x2 makes this guy two: one copy beside it, not two.
    if (guyCrowd && guyCrowd->guysCount() < MaxCrowdGuys)
        guyCrowd->InstantiateGuy(multiplicator->Count - 1, transform->position(), transform->rotation(), multiplicator);
    return true;
}

void GuyController::DoDoublicate(AddedGuy* addedGuy) {
    if (guyCrowd) guyCrowd->DoDublicateGuy(addedGuy);
}

// Starts the fall into a hole; a guy already falling or waiting in one is refused. isFaliling
// lasts until the fall ends, isInHole until ExitHole. A null exitHole is allowed and makes the
// fall deadly.
bool GuyController::Teleport(burrow::ExitHole* exitHole) {
    if (isFaliling || isInHole) return false;
    isInHole = true;
    isFaliling = true;
    ExitFallingHole = exitHole;
    if (FallAnimation) FallAnimation->DORestart();
    if (ScaleAnimation) ScaleAnimation->DORestart();
    PlaySound(clip::Jump);
    // Without an authored fall there is nothing to wait for.
    if (!FallAnimation) FinishFalling();
    return true;
}

void GuyController::OnFallCompleted() { FinishFalling(); }

void GuyController::FinishFalling() {
    // Makes the ending happen once, and ignores a tween that completes after doReset has begun a
    // new life.
    if (!isFaliling) return;
    isFaliling = false;
    if (ExitFallingHole) {
        // Waiting below ground: the body must not plug the hole for the guys behind.
        if (m_Rigid) m_Rigid->SetSimulated(false);
        ExitFallingHole->FinishTraveledGuys(this);
    }
    else
        DoDestroy(true, 0);
}

// Brings a waiting guy out at the exit. Its visuals are restored first, and the body is switched
// on after the move, at rest, so it does not carry its old speed out of the hole. Clearing
// ExitFallingHole makes a second call do nothing.
void GuyController::ExitHole() {
    if (!ExitFallingHole) return;
    isInHole = false;
    if (FallAnimation) {
        FallAnimation->transform->SetLocalPosition(Vector3(0.0f));
        FallAnimation->transform->SetLocalScale(Vector3(1.0f));
    }
    if (ScaleAnimation && ScaleAnimation->transform != transform) ScaleAnimation->transform->SetLocalScale(Vector3(1.0f));
    ExitFallingHole->TeleportTransform(transform);
    ExitFallingHole = nullptr;
    if (m_Rigid) {
        m_Rigid->SetSimulated(true);
        m_Rigid->SetVelocity(Vector2(0.0f));
    }
}

// [SECTION] small operations

Vector3 GuyController::MovementVelocity() const { return transform->position() - LastPositionSmooth; }

void GuyController::doAnimation() {
    if (tweenAnimation) tweenAnimation->DORestart();
}

void GuyController::UpgradesShopUpdated(UpgradeItem item) {
    (void)item;
    if (UpgradeEffect) UpgradeEffect->Play();
}

void GuyController::Reflect(Reflector& r) {
    Entitie::Reflect(r);
    r("enemeyTag", enemeyTag);
    r("detectMask", detectMask);
    r("GroundMask", GroundMask);
    r("CheackRate", CheackRate);
    r("_seperateRaduis", _seperateRaduis);
    r("_seperateLenght", _seperateLenght);
    r("_seperateAngle", _seperateAngle);
    r("HitRate", HitRate, Range::NonNegative());
    r("DamageCount", DamageCount, Range::NonNegative());
    r("FightDistance", FightDistance, Range::NonNegative());
    r("FollowForce", FollowForce);
    r("characterSkinHandler", characterSkinHandler);
    r("RotationSpeed", RotationSpeed);
    r("MaxVelocityMagnitude", MaxVelocityMagnitude, Range::NonNegative());
    r("guyAnimation", guyAnimation);
    r("SwordEffect", SwordEffect);
    r("bloodSplate", bloodSplate);
    r("tweenAnimation", tweenAnimation);
    r("FallAnimation", FallAnimation);
    r("ScaleAnimation", ScaleAnimation);
    r("MaxVelocityMagnitudeOnPushing", MaxVelocityMagnitudeOnPushing);
    r("UpgradeEffect", UpgradeEffect);
    r("pushUpgradeItemID", pushUpgradeItemID);
    r("Health", Health, Range::NonNegative());
    // A value other than 0 set here wins over the body's own gravity scale, which doStart reads
    // just while this is 0.
    r("OrgGravity", OrgGravity);
}

}  // namespace burrow
