/*
 * Keeps one process-wide clock: BeginFrame stores the real step, scales it by timeScale and adds
 * both to running totals, so 0.02 s at half speed moves time by 0.01; World::Frame advances
 * frameCount.
 */
#include "engine/core/Time.h"

namespace burrow {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::time = 0.0f;
float Time::unscaledTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::fixedDeltaTime = 0.02f;
int Time::frameCount = 0;
int Time::targetFrameRate = 60;

void Time::BeginFrame(float unscaledSeconds) {
    unscaledDeltaTime = unscaledSeconds;
    deltaTime = unscaledSeconds * timeScale;
    unscaledTime += unscaledSeconds;
    time += deltaTime;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    targetFrameRate = 60;
}

}  // namespace burrow
