// The bonus level's final area: a chain of doors that open one after the other, each when enough
// standing guys press against it. Only the active door counts.
#pragma once

#include "engine/core/Ref.h"

#include <vector>

#include "level_elements/FinalSector.h"

namespace burrow {

class FinalBonusStep;

class FinalBonus : public FinalSector {
public:
    std::vector<FinalBonusStep*> finalBonusStep;  // in the order they open
    int currentIndex = 0;

    // The active door opened: the next one takes over; after the last the index stays on it.
    void OnFinalBonusStepOpened();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    std::vector<Ref<FinalBonusStep>> subscribed_;
};

}  // namespace burrow
