// Frame time, as the game reads it. The engine's frame loop is the only writer.
#pragma once

namespace burrow {

class Time {
public:
    static float deltaTime;          // scaled seconds of this frame
    static float unscaledDeltaTime;  // real seconds of this frame
    static float time;               // scaled seconds since start
    static float unscaledTime;       // real seconds since start
    static float timeScale;          // 1 = normal speed, 0 = paused
    static float fixedDeltaTime;     // physics step, seconds
    static int frameCount;           // frames completed before this one
    static int targetFrameRate;      // frames per second the desktop loop aims for; <= 0 means uncapped

    // Called by the frame loop at the start of a frame with the real time it took.
    static void BeginFrame(float unscaledSeconds);
    static void Reset();
};

}  // namespace burrow
