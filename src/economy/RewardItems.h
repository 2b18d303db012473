// One possible coin reward of the reward cards.
#pragma once

#include "engine/core/Reflect.h"

namespace burrow {

struct RewardItems {
    int coins = 0;
    void Reflect(Reflector& r) { r("coins", coins); }
};

}  // namespace burrow
