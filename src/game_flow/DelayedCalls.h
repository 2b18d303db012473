// Delayed calls in scaled game time, run after every Update of the frame (where the engine runs
// its tweens). A call asked for with no delay runs in the next frame. Owned by the game flow
// controller, which plugs it into its world and clears it at every level build: a call asked for
// in one level never runs in the next. A call given an owner never runs once that owner is gone.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/World.h"

namespace burrow {

class DelayedCalls : public Subsystem {
public:
    // Runs `fn` once `seconds` of scaled time have passed, counted from the next frame.
    void Add(float seconds, std::function<void()> fn, const Component* owner = nullptr);
    // Drops every pending call, also those already due in the step that is running.
    void Clear();
    int pending() const { return static_cast<int>(calls_.size()); }

    void BeginFrame() override;
    void AfterUpdate() override;

private:
    struct Call {
        float delay;
        float elapsed;
        bool armed;  // false until the frame after the one it was asked for in begins
        std::function<void()> fn;
        LifeStamp owner;  // slot 0: no owner
    };
    std::vector<Call> calls_;
    std::vector<Call> due_;
    unsigned epoch_ = 0;  // changes at every Clear
};

}  // namespace burrow
