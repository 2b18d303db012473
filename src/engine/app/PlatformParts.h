// What every platform installs into its World, shared by the platform implementations.
#pragma once

#include <chrono>
#include <memory>

#include "engine/app/Platform.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace burrow {

using StepClock = std::chrono::steady_clock;

// Brackets the physics subsystem's fixed steps to time them.
struct StepTimer : Subsystem {
    // True for the timer that stamps the clock before a step, false for the one that adds the time
    // since that stamp.
    bool start;
    // Not owned. Both timers of a pair have to share the same begin and total, or the second
    // measures from a stamp nobody set.
    StepClock::time_point* begin;
    double* total;
    StepTimer(bool s, StepClock::time_point* b, double* t) : start(s), begin(b), total(t) {}
    void BeginFrame() override {
        // Only the first timer clears the sum, once a frame, so two steps of 3 ms each leave 6.
        if (start) *total = 0;
    }
    void FixedStep(float) override {
        if (start)
            *begin = StepClock::now();
        else
            *total += std::chrono::duration<double, std::milli>(StepClock::now() - *begin).count();
    }
};

// Members are destroyed in reverse order, so the renderer goes before the GL context it was built
// on.
struct Platform::Parts {
    std::unique_ptr<GLContext> gl;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> renderSystem;
    std::unique_ptr<PhysicsWorld2D> physics;
    std::unique_ptr<AudioBackend> audio;
    StepClock::time_point stepBegin;
    double physicsMs = 0;
    std::unique_ptr<StepTimer> timerStart, timerEnd;
};

}  // namespace burrow
