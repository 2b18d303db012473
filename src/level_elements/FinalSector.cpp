/*
 * Swings a door from its resting rotation to toAngle. VirtAwake records the rest pose, so it has
 * to run before Reset or a swing uses it. OpenDoor plays the feedback, drops the blocker and
 * starts the clock in swingTime_; Update then poses the door until the clock reaches openDuration.
 */
#include "level_elements/FinalSector.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameManager.h"

namespace burrow {

void FinalSector::VirtAwake() {
    if (Door) OrgAngle = Door->localRotation();
}

void FinalSector::Reset() {
    if (!Door) return;
    swingTime_ = -1.0f;
    Door->SetLocalRotation(OrgAngle);
    isOpen = false;
    if (Collider) Collider->SetActive(true);
}

void FinalSector::OpenDoor() {
    if (isOpen || !Door) return;
    GameManager::VIB_Soft_Instance();
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
    if (effect) effect->Play();
    isOpen = true;
    if (Collider) Collider->SetActive(false);
    swingTime_ = 0.0f;
}

void FinalSector::Update() {
    if (swingTime_ < 0.0f || !Door) return;
    swingTime_ += Time::deltaTime;
    // A zero duration would divide by zero, so it counts as finished at once; with 0.2, 0.05
    // seconds in gives t = 0.25.
    float t = openDuration > 0.0f ? Mathf::Clamp01(swingTime_ / openDuration) : 1.0f;
    Door->SetLocalRotation(glm::slerp(OrgAngle, Euler(toAngle), evlaluateCurve.Evaluate(t)));
    // Cleared after posing, so the door rests at the curve's end value.
    if (t >= 1.0f) swingTime_ = -1.0f;
}

void FinalSector::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("Door", Door);
    r("toAngle", toAngle);
    r("Collider", Collider);
    r("openDuration", openDuration, Range::NonNegative());
    r("evlaluateCurve", evlaluateCurve);
    r("effect", effect);
}

}  // namespace burrow
