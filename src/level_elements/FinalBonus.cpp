/*
 * Hands the active role along a list of doors. OnEnable subscribes to the doors and activates the
 * first; each opened event then moves currentIndex on and activates the next.
 */
#include "level_elements/FinalBonus.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "level_elements/FinalBonusStep.h"

namespace burrow {

void FinalBonus::OnEnable() {
    // Drops earlier subscriptions, so enabling twice doesn't make one opening advance the chain by
    // two.
    OnDisable();
    // The chain starts over with its first door each time the area comes in.
    currentIndex = 0;
    for (FinalBonusStep* step : finalBonusStep) {
        if (!step) continue;
        step->onOpened.Add(this, &FinalBonus::OnFinalBonusStepOpened);
        step->isActivate = false;
        subscribed_.push_back(step);
    }
    if (!finalBonusStep.empty() && finalBonusStep[0]) finalBonusStep[0]->isActivate = true;
}

void FinalBonus::OnDisable() {
    for (const Ref<FinalBonusStep>& step : subscribed_)
        if (step) step->onOpened.Remove(this, &FinalBonus::OnFinalBonusStepOpened);
    subscribed_.clear();
}

void FinalBonus::OnFinalBonusStepOpened() {
    if (finalBonusStep.empty()) return;
    int last = static_cast<int>(finalBonusStep.size()) - 1;
    // With three doors the index goes 0, 1, 2 and then stays at 2.
    currentIndex = std::clamp(currentIndex + 1, 0, last);
    if (FinalBonusStep* step = finalBonusStep[static_cast<size_t>(currentIndex)]) step->isActivate = true;
}

void FinalBonus::Reflect(Reflector& r) {
    FinalSector::Reflect(r);
    r("finalBonusStep", finalBonusStep);
}

}  // namespace burrow
