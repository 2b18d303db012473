/*
 * Holds the preset's default envelope, its one-call setup and its field list for reflection. Init
 * overwrites all the fields, so nothing of an earlier preset remains.
 */
#include "feedback/ShakeTransformEventData.h"

namespace burrow {

AnimationCurve ShakeTransformEventData::DefaultBlend() {
    // Key times are fractions of the life: in a 2 s shake the peak at 0.2 comes 0.4 s in.
    return AnimationCurve({Keyframe{0.0f, 0.0f, 0.0f, 12.566371f}, Keyframe{0.2f, 1.0f, 0.0f, 0.0f},
                           Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
}

void ShakeTransformEventData::Init(float amp, float freq, float dur, const AnimationCurve& blend, Target t) {
    target = t;
    amplitude = amp;
    frequency = freq;
    duration = dur;
    blendOverLifetime = blend;
}

void ShakeTransformEventData::Reflect(Reflector& r) {
    r("target", target);
    r("amplitude", amplitude);
    r("frequency", frequency);
    r("duration", duration);
    r("blendOverLifetime", blendOverLifetime);
}

}  // namespace burrow
