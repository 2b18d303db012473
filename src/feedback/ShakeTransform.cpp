#include "feedback/ShakeTransform.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace burrow {

void ShakeTransform::Awake() {
    // Shakes come in bursts (taps on the push); room for a few avoids growing in play.
    shakeEvents.reserve(16);
    spare_.reserve(16);
}

void ShakeTransform::AddShakeEvent(const ShakeTransformEventData& data) {
    // A finished event starts again, its envelope's storage with it: a shake per tap allocates
    // nothing once the first few have run.
    if (spare_.empty()) {
        shakeEvents.emplace_back(data);
        return;
    }
    shakeEvents.push_back(std::move(spare_.back()));
    spare_.pop_back();
    shakeEvents.back().Restart(data);
}

void ShakeTransform::AddShakeEvent(float amplitude, float frequency, float duration, const AnimationCurve& blend,
                                   ShakeTransformEventData::Target target) {
    ShakeTransformEventData data;
    data.Init(amplitude, frequency, duration, blend, target);
    AddShakeEvent(data);
}

void ShakeTransform::LateUpdate() {
    Vector3 positionOffset(0.0f), rotationOffset(0.0f);
    for (int i = static_cast<int>(shakeEvents.size()) - 1; i >= 0; --i) {
        ShakeEvent& se = shakeEvents[static_cast<size_t>(i)];
        se.Update(Time::deltaTime);
        Vector3 n = se.noise;
        bool position = se.target() == ShakeTransformEventData::Target::Position;
        if (!se.IsAlive()) {
            spare_.push_back(std::move(se));
            shakeEvents.erase(shakeEvents.begin() + i);
        }
        if (position)
            positionOffset += n;
        else
            rotationOffset += n;
    }
    transform->SetLocalPosition(positionOffset);
    transform->SetLocalEulerAngles(rotationOffset);
}

}  // namespace burrow
