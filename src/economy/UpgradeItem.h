// One level of an upgrade line: its price and what it gives.
#pragma once

#include "engine/core/Reflect.h"

namespace burrow {

struct UpgradeItem {
    int cost = 0;   // coins
    int Count = 0;  // what the level gives; its meaning belongs to the line's reader

    void Reflect(Reflector& r) {
        r("cost", cost);
        r("Count", Count);
    }
};

}  // namespace burrow
