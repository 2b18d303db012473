// A biome's variation index for one themed layer.
#pragma once

#include "engine/core/Reflect.h"

namespace burrow {

struct ThemeIndex {
    int layer = 0;
    int index = 0;

    void Reflect(Reflector& r) {
        r("layer", layer, Range::NonNegative());
        r("index", index, Range::NonNegative());
    }
};

}  // namespace burrow
