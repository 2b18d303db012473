// A biome's material for one themed layer.
#pragma once

#include "game_flow/MaterialParametre.h"

namespace burrow {

struct Theme {
    int layer = 0;
    MaterialParametre materialParametre;

    void Reflect(Reflector& r) {
        r("layer", layer);
        r("materialParametre", materialParametre);
    }
};

}  // namespace burrow
