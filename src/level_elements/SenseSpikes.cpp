/*
 * Cycles between sensing, warning and striking. Update queries the box about every checkRate
 * seconds; a hit sets isActivated, which silences Update until the delayed SpikeOn has queried
 * afresh, struck and cleared the flag.
 */
#include "level_elements/SenseSpikes.h"

#include "characters/Entitie.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

void SenseSpikes::Update() {
    if (isActivated) return;
    DetectedTime += Time::deltaTime;
    if (DetectedTime <= checkRate) return;
    DetectedTime = 0.0f;
    if (DetectOvelay() == 0 || isActivated) return;
    isActivated = true;
    ObstacleKit::Replay(SpikeSenseEffect);
    // The callback captures a raw this, hence the link to gameObject.
    Tweens::DelayedCall(ActivateDelay, [this] { SpikeOn(); }).SetLink(gameObject);
}

// Counts colliders rather than characters, so anything on guysMask in the box sets off the
// warning, while the strike only reaches those with an Entitie.
int SenseSpikes::DetectOvelay() {
    const Transform* box = detector ? detector : transform;
    int n = ObstacleKit::OverlapTransformBox(box, guysMask, colliderBuffer.data(), BufferSize);
    isDetected = n > 0;
    return n;
}

void SenseSpikes::SpikeOn() {
    // Only what is on the trap now counts, not what was sensed at the warning.
    colliderBuffer.fill(nullptr);
    int n = DetectOvelay();
    if (SpikeUpAnimation) SpikeUpAnimation->DORestart();
    ObstacleKit::Replay(SpikeUpEffect);
    ObstacleKit::Sound(clip::SpikeUp);
    for (int i = 0; i < n; ++i)
        if (Entitie* entitie = ObstacleKit::Find<Entitie>(colliderBuffer[static_cast<size_t>(i)]))
            entitie->DoDestroy(false, 0);
    DetectedTime = 0.0f;
    isDetected = false;
    // From here Update senses again, so a guy who walks on after the strike gets a new warning
    // first.
    isActivated = false;
}

void SenseSpikes::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("checkRate", checkRate, Range::NonNegative());
    r("ActivateDelay", ActivateDelay, Range::NonNegative());
    r("guysMask", guysMask);
    r("detector", detector);
    r("SpikeSenseEffect", SpikeSenseEffect);
    r("SpikeUpEffect", SpikeUpEffect);
    r("SpikeUpAnimation", SpikeUpAnimation);
}

}  // namespace burrow
