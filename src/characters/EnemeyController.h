// One enemy: the twin of a guy that stands still (kinematic, velocity held at zero) until it
// fights. It has the guy's movement measure, steering and turning and the same search, but no
// edge avoidance, no idle removal and no holes. A guy and an enemy that touch both die.
// Enemies are pooled by id and shared between crowds; doReset starts each new life.
#pragma once

#include <array>

#include "characters/Entitie.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Physics2D.h"

namespace burrow {

class Collider2D;
class EnemeyCrowd;
class GuyAnimation;
class GuyController;
class GuyCrowd;
class ParticleSystem;
class Rigidbody2D;
class Template;

class EnemeyController : public Entitie {
public:
    // Pool of the enemies' blood splats (initialised by the level reset).
    static constexpr int BloodSplatePoolId = 8451;

    // Authored.
    LayerMask detectMask;  // layers searched for guys
    LayerMask groundMask;  // what blocks the look for guys beyond FightDistance
    float CheackRate = 0.2f;
    float HitRate = 0.25f;
    float DamageCount = 10.0f;
    float FightDistance = 1.0f;  // radius of the guy search; also the range fighters' reach
    // A dormant enemy also sees guys this far off when no ground stands between: a crowd that
    // came to rest beside its enemies must still meet them.
    float ReachDistance = 2.5f;
    float FollowForce = 1.0f;    // units/s^2 toward the target
    float RotationSpeed = 1.0f;
    float MaxVelocityMagnitude = 10.0f;
    GuyAnimation* guyAnimation = nullptr;
    ParticleSystem* SwordEffect = nullptr;
    const Template* bloodSplate = nullptr;
    float Health = 100.0f;
    Rigidbody2D* m_Rigid = nullptr;  // own body when not authored

    // Run-time state.
    Ref<GuyController> Target;  // the guy locked onto, in its current life
    GuyCrowd* guyCrowdTarget = nullptr;
    EnemeyCrowd* enemeyCrowd = nullptr;
    Vector3 flowDirection{0, 1, 0};
    Vector3 LastPositionSmooth{0.0f};
    Vector3 LastPosition{0.0f};
    bool isMoving = false;
    bool isFighting = false;
    bool isDeath = false;
    bool isFar = true;
    bool isMovingToTarget = false;
    bool isRange = false;  // copied from the crowd at every reset
    std::array<Collider2D*, 1> colliders{};
    float checkTime = 0.0f;
    std::array<RaycastHit2D, 1> raycastHit2DBuffer{};

    // A new life: dormant, kinematic, bound to the crowd above it.
    void doReset(bool RangeFight);
    void doStart();
    // Hit by a guy; `Sender` is expected to be a GuyController.
    void TakeDamage(float Count, Entitie* Sender);
    void DoDestroy(bool withHitSound, int soundIndex) override;
    void KillCallBack(Entitie* Sender) override;
    // The crowd hands this enemy a guy to chase (nothing if it already fights or has one).
    void TargetFight(EnemeyController* sender, GuyController* guyController);
    void StartFight();
    void EndFight();
    bool IsTargetNear() const;
    void ResetHealth() { Health = 100.0f; }
    Vector3 MovementVelocity() const;
    void ReDirectTarget();

    // The steps of the per-frame update, in order.
    void MovementUpdate(float dt);
    void VelocityFlowUpdate(float dt);
    void RotationUpdate(float dt);
    void DetectUpdate(float dt);

    // The transform turned toward the motion: the model's holder (the enemy itself without one).
    Transform* visualBody() const;

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
