/*
 * Runs a quad's distortion through two timed phases, implosion then explosion, and afterwards
 * leaves it at rest. Restart sets the clock going; Update advances it, turns it into a fraction of
 * the current phase and passes that to the phase's own update, while Advance switches phases and
 * stops the run. Both phases write strength and tint to the material, and ApplyLook derives the
 * drawn colour from them, so it has to come after those writes.
 */
#include "level_elements/Explosion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace burrow {

namespace {
const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const Color kDim = Color(1.0f, 1.0f, 1.0f, 1.0f) / 1.3f;
}  // namespace

void Explosion::Start() {
    if (!ExplosionMat && ExplosionQuad)
        if (MeshRenderer* mr = ExplosionQuad->gameObject()->GetComponent<MeshRenderer>()) {
            mr->material();  // the quad's own copy, so the distortion touches nothing else
            ExplosionMat = mr->sharedMaterialPtr();
        }
    Reset();
}

void Explosion::Restart() {
    // The run starts in Implode, so PauseDuration isn't waited out first.
    currentState = State::Implode;
    currentTime = 0.0f;
    isStarted = true;
}

void Explosion::Reset() {
    // The implosion doesn't touch the scale, so after a reset it plays at this size.
    if (ExplosionQuad) ExplosionQuad->SetLocalScale(Vector3(1.0f));
    if (!ExplosionMat) return;
    ExplosionMat->SetFloat("_DistortionStrength", 0.0f);
    ExplosionMat->SetFloat("_StrengthAlpha", 0.0f);
    ExplosionMat->SetColor("_MainColor", kBlack);
    ApplyLook();
}

// The engine's transparent shader draws the quad in its main colour, so the distortion strength
// also fades the quad in and out: invisible at rest.
void Explosion::ApplyLook() {
    float strength = ExplosionMat->GetFloat("_DistortionStrength");
    Color tint = ExplosionMat->GetColor("_MainColor");
    // A strength of 1.5 gives an alpha of 0.45, and a black tint gives a gray of 0.7.
    ExplosionMat->SetColor(Color(0.7f + 0.3f * tint.r, 0.7f + 0.3f * tint.g, 0.7f + 0.3f * tint.b, Mathf::Clamp01(0.3f * strength)));
}

float Explosion::Duration(State s) const {
    switch (s) {
        case State::Implode: return ImplosionDuration;
        case State::Explode: return ExplosionDuration;
        default: return PauseDuration;
    }
}

void Explosion::Update() {
    if (!isStarted) return;
    currentTime += Time::deltaTime * TimeScaleCurve.Evaluate(timeScale);
    float d = Duration(currentState);
    // A phase of zero length counts as finished at once, which also avoids dividing by zero.
    float fraction = d > 0.0f ? currentTime / d : 1.0f;
    if (fraction >= 1.0f) {
        // Time past the end of a phase is dropped, so the next one is drawn from its very start.
        currentTime = 0.0f;
        Advance();
        fraction = 0.0f;
        if (!isStarted) return;
    }
    if (currentState == State::Explode)
        ExplosionUpdate(fraction);
    else if (currentState == State::Implode)
        ImplosionUpdate(fraction);
}

void Explosion::Advance() {
    switch (currentState) {
        case State::Pause: currentState = State::Implode; break;
        case State::Implode: currentState = State::Explode; break;
        case State::Explode:
            // The effect ends here and rests in the look of the start of both phases.
            currentState = State::Pause;
            ExplosionUpdate(0.0f);
            // Runs second so that its black tint and low strength replace what the explosion's
            // start has just written; only the scale set by the line above remains.
            ImplosionUpdate(0.0f);
            isStarted = false;
            break;
    }
}

void Explosion::ImplosionUpdate(float f) {
    if (!ExplosionMat) return;
    ExplosionMat->SetFloat("_DistortionStrength", 1.5f * f + Random::value() * 0.1f);
    ExplosionMat->SetColor("_MainColor", kBlack * (1.0f - f) + kDim * f);
    ApplyLook();
}

void Explosion::ExplosionUpdate(float f) {
    if (ExplosionQuad) ExplosionQuad->SetLocalScale(Vector3(ScaleCurve.Evaluate(f)));
    if (!ExplosionMat) return;
    ExplosionMat->SetFloat("_DistortionStrength", DistortionCurve.Evaluate(f));
    // The tint is fully black after the first quarter: f of 0.1 gives 0.4, and 0.25 or more gives
    // 1.
    float m = std::min(1.0f, 4.0f * f);
    ExplosionMat->SetColor("_MainColor", kDim * (1.0f - m) + kBlack * m);
    ApplyLook();
}

void Explosion::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("ExplosionQuad", ExplosionQuad);
    r("ExplosionMat", ExplosionMat);
    r("ScaleCurve", ScaleCurve);
    r("DistortionCurve", DistortionCurve);
    r("TimeScaleCurve", TimeScaleCurve);
    r("PauseDuration", PauseDuration, Range::NonNegative());
    r("ImplosionDuration", ImplosionDuration, Range::NonNegative());
    r("ExplosionDuration", ExplosionDuration, Range::NonNegative());
}

}  // namespace burrow
