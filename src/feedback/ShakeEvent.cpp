#include "feedback/ShakeEvent.h"

#include "engine/math/Perlin.h"
#include "engine/math/Random.h"

namespace burrow {

ShakeEvent::ShakeEvent(const ShakeTransformEventData& preset) : data(preset) { Begin(); }

void ShakeEvent::Restart(const ShakeTransformEventData& preset) {
    data = preset;  // the envelope's keys go into the room the last preset's had
    Begin();
}

void ShakeEvent::Begin() {
    duration = data.duration;
    noise = Vector3(0.0f);
    timeRemaining = data.duration;
    const float rand = 32.0f;
    noiseOffset = Vector3(Random::Range(0.0f, rand), Random::Range(0.0f, rand), Random::Range(0.0f, rand));
}

void ShakeEvent::Update(float dt) {
    timeRemaining -= dt;
    float step = dt * data.frequency;
    noiseOffset += Vector3(step);
    noise = Vector3(Perlin::Noise(noiseOffset.x, 0.0f), Perlin::Noise(noiseOffset.y, 1.0f), Perlin::Noise(noiseOffset.z, 2.0f));
    // A zero-length preset has no life to blend over: it is over at once.
    float age = duration > 0.0f ? 1.0f - timeRemaining / duration : 1.0f;
    noise = (noise - Vector3(0.5f)) * data.amplitude * data.blendOverLifetime.Evaluate(age);
}

}  // namespace burrow
