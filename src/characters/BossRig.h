// The boss figure's procedural poses, read from its Animator: idle sway, the push ("IsPushing"),
// arms up while falling ("IsFalling"), spread-eagled in the kick ("IsKicked"), a limp tumble
// ("Ragdoll") and the crash into a bonus wall ("Wall"), whose hit and end are reported to
// `wallEvents` as the wall animation's events. Everything runs at the "TimeScale" speed.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

class Animator;
class AnimationEventActivate;

class BossRig : public Component {
public:
    Animator* animator = nullptr;
    Transform* body = nullptr;
    Transform* head = nullptr;
    Transform* armL = nullptr;
    Transform* armR = nullptr;
    Transform* legL = nullptr;
    Transform* legR = nullptr;
    AnimationEventActivate* wallEvents = nullptr;
    float wallDuration = 1.2f;   // seconds of the crash, at TimeScale 1
    float tumbleSpeed = 240.0f;  // degrees per second of the limp spin

    bool limp = false;
    bool onWall = false;
    float wallTime = 0.0f;
    bool wallFinished = false;

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    void Pose(Transform* t, Quaternion base, Vector3 degrees);
    float time_ = 0.0f;
    float tumble_ = 0.0f;
    Quaternion bodyRot_{1, 0, 0, 0}, headRot_{1, 0, 0, 0}, armLRot_{1, 0, 0, 0}, armRRot_{1, 0, 0, 0};
    Quaternion legLRot_{1, 0, 0, 0}, legRRot_{1, 0, 0, 0};
    Vector3 bodyScale_{1.0f};
};

// The pushed wall's pose: it tips over backwards once the boss is kicked ("IsKicked"), at the
// "TimeScale" speed.
class BossWallRig : public Component {
public:
    Animator* animator = nullptr;
    Transform* wall = nullptr;
    float tipAngle = -80.0f;    // degrees about x once fully tipped
    float tipDuration = 0.6f;  // seconds at TimeScale 1

    float tip = 0.0f;  // 0 upright .. 1 tipped

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    Quaternion base_{1, 0, 0, 0};
};

}  // namespace burrow
