// The shock wave of the boss's kick: a distortion quad that implodes, then explodes, then rests.
// The boss slows its clock during the slow-motion flight through `timeScale`.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/CurveCodecs.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace burrow {

class Material;

class Explosion : public Component {
public:
    enum class State { Pause = 0, Implode = 1, Explode = 2 };

    Transform* ExplosionQuad = nullptr;
    // The quad's own material; taken from the quad's renderer when not authored.
    std::shared_ptr<Material> ExplosionMat;
    AnimationCurve ScaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve DistortionCurve = AnimationCurve::Linear(0, 1, 1, 0);
    AnimationCurve TimeScaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float PauseDuration = 5.0f;
    float ImplosionDuration = 1.0f;
    float ExplosionDuration = 2.0f;

    State currentState = State::Pause;
    float currentTime = 0.0f;
    float timeScale = 1.0f;
    bool isStarted = false;

    void Restart();
    void Reset();
    void ImplosionUpdate(float f);
    void ExplosionUpdate(float f);

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    float Duration(State s) const;
    void Advance();
    void ApplyLook();
};

}  // namespace burrow
