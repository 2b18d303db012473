// The base of a level's final areas: a door that swings open when the level is won, and the
// blocking object hidden while it is open.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/CurveCodecs.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace burrow {

class ParticleSystem;

class FinalSector : public Component {
public:
    Transform* Door = nullptr;
    Vector3 toAngle{0.0f};          // local Euler degrees of the open door
    GameObject* Collider = nullptr;  // hidden while open
    float openDuration = 0.2f;
    AnimationCurve evlaluateCurve = AnimationCurve::Linear(0, 0, 1, 1);
    ParticleSystem* effect = nullptr;
    bool isOpen = false;
    Quaternion OrgAngle{1, 0, 0, 0};

    virtual void VirtStart() {}
    virtual void VirtAwake();
    virtual void Reset();
    virtual void OpenDoor();

    void Awake() override { VirtAwake(); }
    void Start() override { VirtStart(); }
    void Update() override;
    void Reflect(Reflector& r) override;

protected:
    // The swing in progress: seconds into it, or < 0 when none runs.
    float swingTime_ = -1.0f;
};

}  // namespace burrow
