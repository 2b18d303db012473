// One guy of the player's crowd: a small dynamic body that gravity carries down the dug channels.
// The controller never moves the guy itself; each frame it shapes the body's velocity and gravity
// scale, steers at a locked enemy, nudges a stuck guy off the walls, turns the model along its
// motion and reports its position to the crowd. It also runs the guy's death, its trip through
// holes and its duplication by gates and idle guys.
// Guys are pooled: one instance lives through many lives, and doReset prepares each new one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "characters/Entitie.h"
#include "economy/UpgradeItem.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/Physics2D.h"

namespace burrow {

class AddedGuy;
class CharacterSkinHandler;
class Collider2D;
class EnemeyController;
class EnemeyCrowd;
class ExitHole;
class GuyAnimation;
class GuyCrowd;
class Multiplicator;
class ParticleSystem;
class Rigidbody2D;
class Template;
class TweenAnimation;
class UpgradesShop;

class GuyController : public Entitie {
public:
    // Guys a crowd holds at most before duplications are refused.
    static constexpr int MaxCrowdGuys = 200;
    // Pool of the guys' blood splats (initialised by the level reset).
    static constexpr int BloodSplatePoolId = 7977;

    // Authored.
    std::string enemeyTag = "BadGuy";
    LayerMask detectMask;   // layers searched for enemies
    LayerMask GroundMask;   // field and walls: edge probes and the line-of-sight ray
    float CheackRate = 0.2f;         // seconds between enemy searches
    float _seperateRaduis = 0.02f;   // radius of each edge probe
    float _seperateLenght = 0.1f;    // distance of the probes from the guy
    float _seperateAngle = 8.0f;     // radians, used as it is in sin and cos
    float HitRate = 0.25f;
    float DamageCount = 10.0f;
    float FightDistance = 1.0f;      // radius of the enemy search
    float FollowForce = 1.0f;        // acceleration toward the locked enemy, units/s^2
    CharacterSkinHandler* characterSkinHandler = nullptr;  // optional: shows the selected skin
    float RotationSpeed = 1.0f;
    float MaxVelocityMagnitude = 10.0f;
    GuyAnimation* guyAnimation = nullptr;
    ParticleSystem* SwordEffect = nullptr;
    const Template* bloodSplate = nullptr;
    TweenAnimation* tweenAnimation = nullptr;  // pop-in
    TweenAnimation* FallAnimation = nullptr;   // on the visual body; its end calls FinishFalling
    TweenAnimation* ScaleAnimation = nullptr;  // shrink, played with the fall
    float MaxVelocityMagnitudeOnPushing = 10.0f;
    ParticleSystem* UpgradeEffect = nullptr;
    int pushUpgradeItemID = 200;
    UpgradesShop* pushUpgradeItem = nullptr;  // looked up by ID on first enable when not authored
    float Health = 100.0f;
    float OrgGravity = 0.0f;  // the body's normal gravity scale; 0: taken from the body

    // Run-time state.
    Rigidbody2D* m_Rigid = nullptr;
    Ref<EnemeyController> Target;  // the enemy locked onto, in its current life
    Ref<EnemeyCrowd> EnemeyCrowdTarget;
    GuyCrowd* guyCrowd = nullptr;
    Vector3 flowDirection{0, 1, 0};
    Vector3 LastPositionSmooth{0.0f};
    Vector3 LastPosition{0.0f};
    bool isMoving = false;
    bool isPushing = false;  // written by the push platform and the push block
    bool isFighting = false;
    bool isDeath = false;
    bool isFar = true;
    bool isMovingToTarget = false;
    std::vector<int> dublicatorsIds;  // gates already passed; only ever appended to
    float timeDestoryIdle = 0.0f;
    std::array<Collider2D*, 2> colliderBuffer{};
    bool LeftDetect = false;
    bool LeftSideDetect = false;
    bool RightDetect = false;
    bool RightSideDetect = false;
    float detectTime = 0.0f;
    Vector3 detectTrans{0.0f};
    Vector2 EdgeAvoidingForce{0.0f, 0.0f};
    std::array<Collider2D*, 1> colliders{};
    float checkTime = 0.0f;
    bool isDetect = false;
    std::array<RaycastHit2D, 1> raycastHit2DBuffer{};
    int dubNumbs = 0;
    Ref<burrow::ExitHole> ExitFallingHole;
    bool isInHole = false;
    bool isFaliling = false;

    GuyController();

    // Prepares a pooled instance for a new life; InGame plays the upgrade effect.
    void doReset(bool InGame);
    void doStart();
    void DoDestroy(bool withHitSound, int soundIndex) override;
    void KillCallBack(Entitie* Sender) override { (void)Sender; }
    // An enemy that attacks this guy locks it onto itself.
    void StartFight(EnemeyController* enemeyController);
    void StartFight();
    void EndFight();
    // A multiplier gate asks for copies; false when this guy already passed that gate.
    bool DoDublicate(Multiplicator* multiplicator);
    // An idle guy touched by this guy joins the crowd.
    void DoDoublicate(AddedGuy* addedGuy);
    // Starts the fall into a hole; null means a hole without exit. False when already falling or in a hole.
    bool Teleport(burrow::ExitHole* exitHole);
    // Leaves through the exit hole (the exit hole calls it when there is room).
    void ExitHole();
    // End of the fall tween.
    void FinishFalling();
    Vector3 MovementVelocity() const;

    // For authored events; no rule of the game calls them.
    void doAnimation();
    void DoDamageTrigger();
    void TakeDamage(float Count, Entitie* Sender);
    bool IsTargetNear() const;
    void ResetHealth();

    // Run one guy at a time through the game flow's sequence queue.
    void DetectEdge();
    void ReDirectTarget();

    // The steps of the per-frame update, in order.
    void MovementUpdate(float dt);
    void VelocityFlowUpdate(float dt);
    void RotationUpdate(float dt);
    void DetectUpdate(float dt);
    void IdleUpdate(float dt);

    // The transform the fall tween moves: the visual body (the guy itself without one).
    Transform* visualBody() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Reflect(Reflector& r) override;

private:
    void UpgradesShopUpdated(UpgradeItem item);
    void OnFallCompleted();
    bool fallHooked_ = false;
};

}  // namespace burrow
