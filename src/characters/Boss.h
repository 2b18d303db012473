// The boss behind the final push platform. The platform reads its push force and kicks it; the
// boss then flies up the bonus steps in a slow motion that speeds up, stops on a bonus wall or at
// the end of its flight, and pays the level's bonus in coins with the win.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CurveCodecs.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace burrow {

class Animator;
class Explosion;
class ParticleSystem;

class Boss : public Component {
public:
    // Progress at which the flight counts as over.
    static constexpr float FinishEvaluation = 0.92f;
    static constexpr float PayoutDelay = 0.5f;

    Explosion* explosionEffect = nullptr;
    Animator* guyAnimation = nullptr;
    Animator* WallAnimation = nullptr;
    std::vector<ParticleSystem*> particleSystems;
    ParticleSystem* particleSystemsWind = nullptr;
    Transform* Pivot = nullptr;
    Transform* HeightPivot = nullptr;
    Transform* CPivot = nullptr;
    GameObject* Wind = nullptr;
    ParticleSystem* ShockEffect = nullptr;

    float KickSpeed = 5.0f;
    float SlowMotionDuration = 3.0f;
    float startDownEvaluation = 0.5f;
    float KickHeight = 1.0f;
    AnimationCurve KickHeightCurve = AnimationCurve::Linear(0, 0, 0, 0);
    AnimationCurve StartSlowMotion = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve VelocityEvaltuation = AnimationCurve::Linear(0, 1, 1, 1);
    float PushForceTuto = 10.0f;
    float PushForceEasy = 10.0f;
    float PushForceMeduime = 15.0f;
    float PushForceHard = 20.0f;

    Vector3 kick_FromPosition{0.0f};
    Vector3 kick_ToPosition{0.0f};
    // The effects whose speed follows the slow motion, taken before the first frame.
    std::vector<ParticleSystem*> MainModuleParticleSystems;
    Vector3 HeightPivotOrg{0.0f};
    bool isPushing = false;
    bool isFall = false;
    bool isKicked = false;
    float kickEvaluation = 0.0f;
    float SlowTime = 0.0f;
    bool IsDown = false;
    bool isFinished = false;
    bool isOnWall = false;

    // The boss's push force for the current level's difficulty.
    float PushForce() const { return getPushForce(); }
    float getPushForce() const;

    void StartKick(float kickForce);
    void OnWall(Transform* stopPivot);
    void OnWallFinished();
    void Shake();
    // Win, fireworks and LevelBonus x 100 coins from the boss's screen point.
    void WinPayout();

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    void AnimationFlagsUpdate();
    void KickUpdate(float dt);
    void SchedulePayout();
    // Cleared when the boss goes, so a payout still pending does not reach a freed boss.
};

}  // namespace burrow
