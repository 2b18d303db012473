// Delayed calls in scaled game time, run after every Update of the frame (where the engine runs
// its tweens). A call asked for with no delay runs in the next frame. Owned by the game flow
// controller, which plugs it into its world.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace burrow {

class DelayedCalls : public Subsystem {
public:
    // Runs `fn` once `seconds` of scaled time have passed, counted from the next frame.
    void Add(float seconds, std::function<void()> fn);
    void Clear() { calls_.clear(); }
    int pending() const { return static_cast<int>(calls_.size()); }

    void BeginFrame() override;
    void AfterUpdate() override;

private:
    struct Call {
        float delay;
        float elapsed;
        bool armed;  // false until the frame after the one it was asked for in begins
        std::function<void()> fn;
    };
    std::vector<Call> calls_;
    std::vector<std::function<void()>> due_;
};

}  // namespace burrow
