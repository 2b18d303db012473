// One biome: the camera's background and, by themed layer, materials and variation indices.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "game_flow/Theme.h"
#include "game_flow/ThemeIndex.h"

namespace burrow {

struct Biome {
    std::string name;
    Color CameraBackgroundColor{0.5f, 0.7f, 0.9f, 1.0f};
    std::vector<Theme> themesMaterials;
    std::vector<ThemeIndex> themeIndices;

    void Reflect(Reflector& r) {
        r("name", name);
        r("CameraBackgroundColor", CameraBackgroundColor);
        r("themesMaterials", themesMaterials);
        r("themeIndices", themeIndices);
    }
};

}  // namespace burrow
