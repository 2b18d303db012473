// A camera shake preset: how far, how fast and how long smoothed noise moves the shaken object,
// and the envelope over the shake's life.
#pragma once

#include "engine/core/CurveCodecs.h"
#include "engine/core/Reflect.h"
#include "engine/math/AnimationCurve.h"

namespace burrow {

struct ShakeTransformEventData {
    enum class Target { Position = 0, Rotation = 1 };

    Target target = Target::Position;  // local position (units) or local Euler angles (degrees)
    float amplitude = 1.0f;
    float frequency = 1.0f;  // speed through the noise field
    float duration = 1.0f;   // seconds
    // Quick rise to full strength at 20 % of the life, then a slow fade.
    AnimationCurve blendOverLifetime = DefaultBlend();

    void Init(float amplitude, float frequency, float duration, const AnimationCurve& blendOverLifetime, Target target);
    void Reflect(Reflector& r);

    static AnimationCurve DefaultBlend();
};

template <>
struct EnumNames<ShakeTransformEventData::Target> {
    static constexpr std::pair<const char*, ShakeTransformEventData::Target> values[] = {
        {"Position", ShakeTransformEventData::Target::Position}, {"Rotation", ShakeTransformEventData::Target::Rotation}};
};

}  // namespace burrow
