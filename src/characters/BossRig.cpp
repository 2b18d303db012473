/*
 * Turns the animator's flags and triggers into rotations for the figure's parts, and tips the
 * pushed wall over at the same animator-driven speed. Start captures the resting transforms, and
 * each pose is written as an offset from them, so nothing drifts from frame to frame. Update picks
 * a single pose by priority, crash first, then tumble, kick, fall, push and idle, and writes it to
 * the parts at the end.
 */
#include "characters/BossRig.h"

#include <cmath>

#include "characters/AnimationEventActivate.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"

namespace burrow {

namespace {
// Without an animator or the parameter the rigs run at normal speed rather than standing still.
float Speed(const Animator* a) {
    if (!a || !a->HasParameter("TimeScale")) return 1.0f;
    return a->GetFloat("TimeScale");
}
}  // namespace

void BossRig::Start() {
    if (body) {
        bodyRot_ = body->localRotation();
        bodyScale_ = body->localScale();
    }
    if (head) headRot_ = head->localRotation();
    if (armL) armLRot_ = armL->localRotation();
    if (armR) armRRot_ = armR->localRotation();
    if (legL) legLRot_ = legL->localRotation();
    if (legR) legRRot_ = legR->localRotation();
}

// Multiplying on the right applies the offset in the part's own resting frame. A part that is not
// assigned is skipped.
void BossRig::Pose(Transform* t, Quaternion base, Vector3 degrees) {
    if (t) t->SetLocalRotation(base * Euler(degrees));
}

void BossRig::Update() {
    if (!animator) return;
    float dt = Time::deltaTime * Speed(animator);
    time_ += dt;
    // Triggers are consumed, so the states they start are latched in `limp` and `onWall`; clearing
    // a flag in the animator does not end them.
    if (animator->ConsumeTrigger("Ragdoll")) limp = true;
    if (animator->ConsumeTrigger("Wall")) {
        onWall = true;
        wallTime = 0.0f;
        // The crash's impact: punch and shake at its first frame.
        if (wallEvents) wallEvents->BossShake();
    }
    bool pushing = animator->GetBool("IsPushing");
    bool falling = animator->GetBool("IsFalling");
    bool kicked = animator->GetBool("IsKicked");
    float s = std::sin(time_ * 3.0f);

    Vector3 bodyDeg(0.0f), headDeg(0.0f), armLDeg(0.0f), armRDeg(0.0f), legLDeg(0.0f), legRDeg(0.0f);
    // Starts from the resting scale each frame, so leaving the push restores the body's shape.
    Vector3 scale = bodyScale_;
    if (onWall) {
        // Flattened against the wall, arms and legs thrown wide, shuddering as it slides.
        wallTime += dt;
        // The squash builds up over 0.15 seconds: at 0.075, k is 0.5 and the body is 1.125 times
        // as wide and 0.85 times as high.
        float k = Mathf::Clamp01(wallTime / 0.15f);
        scale = bodyScale_ * Vector3(1.0f + 0.25f * k, 1.0f - 0.3f * k, 1.0f);
        armLDeg = Vector3(0, 0, -150.0f);
        armRDeg = Vector3(0, 0, 150.0f);
        legLDeg = Vector3(0, 0, -35.0f);
        legRDeg = Vector3(0, 0, 35.0f);
        // The shudder fades linearly: with wallDuration 1.2, its 4 degree swing is down to 2 at
        // 0.6 seconds.
        bodyDeg = Vector3(0, 0, 4.0f * std::sin(time_ * 40.0f) * (1.0f - Mathf::Clamp01(wallTime / wallDuration)));
        // The latch reports the end once, although this branch keeps running afterwards.
        if (!wallFinished && wallTime >= wallDuration) {
            wallFinished = true;
            if (wallEvents) wallEvents->BossOnWallFinished();
        }
    } else if (limp) {
        // The angle accumulates across frames. At 240 degrees per second a full turn takes 1.5
        // seconds, or 6 at a TimeScale of 0.25.
        tumble_ += dt * tumbleSpeed;
        bodyDeg = Vector3(0, 0, tumble_);
        headDeg = Vector3(0, 0, 25.0f * s);
        armLDeg = Vector3(0, 0, -100.0f + 40.0f * s);
        armRDeg = Vector3(0, 0, 100.0f - 40.0f * s);
        legLDeg = Vector3(0, 0, -20.0f - 20.0f * s);
        legRDeg = Vector3(0, 0, 20.0f + 20.0f * s);
    } else if (kicked) {
        bodyDeg = Vector3(0, 0, 10.0f * s);
        headDeg = Vector3(-30.0f, 0, 0);
        armLDeg = Vector3(0, 0, -120.0f);
        armRDeg = Vector3(0, 0, 120.0f);
        legLDeg = Vector3(0, 0, -30.0f);
        legRDeg = Vector3(0, 0, 30.0f);
    } else if (falling) {
        armLDeg = Vector3(0, 0, -160.0f + 20.0f * s);
        armRDeg = Vector3(0, 0, 160.0f - 20.0f * s);
        legLDeg = Vector3(0, 0, -15.0f * s);
        legRDeg = Vector3(0, 0, 15.0f * s);
    } else if (pushing) {
        // Crouched and straining downhill against the wall, arms forward, trembling.
        float tremble = std::sin(time_ * 30.0f);
        scale = bodyScale_ * Vector3(1.08f, 0.88f, 1.0f);
        bodyDeg = Vector3(0, 0, 2.0f * tremble);
        headDeg = Vector3(20.0f, 0, 0);
        armLDeg = Vector3(0, 0, 160.0f + 5.0f * tremble);
        armRDeg = Vector3(0, 0, -160.0f - 5.0f * tremble);
        legLDeg = Vector3(0, 0, -25.0f);
        legRDeg = Vector3(0, 0, 25.0f);
    } else {
        // Idle: a slow menacing sway.
        bodyDeg = Vector3(0, 0, 3.0f * s);
        headDeg = Vector3(0, 0, -4.0f * s);
        armLDeg = Vector3(0, 0, -15.0f - 5.0f * s);
        armRDeg = Vector3(0, 0, 15.0f + 5.0f * s);
    }
    Pose(body, bodyRot_, bodyDeg);
    if (body) body->SetLocalScale(scale);
    Pose(head, headRot_, headDeg);
    Pose(armL, armLRot_, armLDeg);
    Pose(armR, armRRot_, armRDeg);
    Pose(legL, legLRot_, legLDeg);
    Pose(legR, legRRot_, legRDeg);
}

void BossRig::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("animator", animator);
    r("body", body);
    r("head", head);
    r("armL", armL);
    r("armR", armR);
    r("legL", legL);
    r("legR", legR);
    r("wallEvents", wallEvents);
    r("wallDuration", wallDuration);
    r("tumbleSpeed", tumbleSpeed);
}

void BossWallRig::Start() {
    if (wall) base_ = wall->localRotation();
}

void BossWallRig::Update() {
    if (!animator || !wall) return;
    float goal = animator->GetBool("IsKicked") ? 1.0f : 0.0f;
    // Share of the whole tip covered this frame: 0.03 seconds at speed 1 with tipDuration 0.6
    // gives 0.05, so 20 such frames. A duration of zero or less tips it at once and avoids the
    // division.
    float rate = tipDuration > 0.0f ? Time::deltaTime * Speed(animator) / tipDuration : 1.0f;
    // Moving toward a goal lets the wall rise again at the same rate if "IsKicked" is cleared.
    tip = Mathf::MoveTowards(tip, goal, rate);
    wall->SetLocalRotation(base_ * Euler(Vector3(tipAngle * tip, 0.0f, 0.0f)));
}

void BossWallRig::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("animator", animator);
    r("wall", wall);
    r("tipAngle", tipAngle);
    r("tipDuration", tipDuration);
}

}  // namespace burrow
