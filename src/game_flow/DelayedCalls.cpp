#include "game_flow/DelayedCalls.h"

#include "engine/core/Time.h"

namespace burrow {

void DelayedCalls::Add(float seconds, std::function<void()> fn, const Component* owner) {
    calls_.push_back({seconds, 0.0f, false, std::move(fn), owner ? LifeOf(owner) : LifeStamp{}});
}

void DelayedCalls::Clear() {
    calls_.clear();
    due_.clear();
    ++epoch_;
}

void DelayedCalls::BeginFrame() {
    for (Call& c : calls_) c.armed = true;
}

void DelayedCalls::AfterUpdate() {
    // Collect first, then run, so a call may ask for further calls.
    due_.clear();
    for (size_t i = 0; i < calls_.size();) {
        Call& c = calls_[i];
        if (c.armed) {
            c.elapsed += Time::deltaTime;
            // Tolerance: 180 frames of 1/60 s must count as 3 s despite float rounding.
            if (c.elapsed + 1e-4f >= c.delay) {
                due_.push_back(std::move(c));
                calls_.erase(calls_.begin() + static_cast<long>(i));
                continue;
            }
        }
        ++i;
    }
    const unsigned epoch = epoch_;
    // Index loop: a call that clears (a level build) empties the list under us.
    for (size_t i = 0; i < due_.size() && epoch == epoch_; ++i) {
        Call c = std::move(due_[i]);
        if (c.fn && (c.owner.slot == 0 || c.owner.Alive())) c.fn();
    }
    if (epoch == epoch_) due_.clear();
}

}  // namespace burrow
