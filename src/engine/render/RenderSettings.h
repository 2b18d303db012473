// Scene-wide lighting: the ambient colour every lit surface gets, and the directional light used
// when the world has no Light component. Tuned for the game's bright flat-shaded look.
#pragma once

#include "engine/math/Types.h"

namespace burrow {

class RenderSettings {
public:
    static Color ambientLight;      // the share of a surface's colour it keeps in shadow
    static Vector3 lightDirection;  // the way the fallback light travels (normalised when used)
    static Color lightColor;        // the fallback light's colour x intensity
    static void Reset();
};

}  // namespace burrow
