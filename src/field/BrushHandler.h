// The level's decoration markers. At run time the handler only gathers its Brush children; it also
// lends the even-odd point-in-polygon test the digging grid uses for outlines.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

class Brush;
class EnvironmentThemes;

class BrushHandler : public Component {
public:
    EnvironmentThemes* environmentThemes = nullptr;  // optional
    // Layout settings of the designers' arrangement of the brushes.
    float spread = 0.1f;
    float offsetheight = -1;
    float offsetwidht = -1;
    float offsetx = -1;
    float height = -1;
    float widht = -1;
    float Space = 0.25f;
    float SpaceDivade = 0.25f;
    int CollumeCount = 10;
    std::vector<Brush*> brushs;

    void Start() override;
    void Reflect(Reflector& r) override;

    // Even-odd test of s against the outline's x and y. A point on a lower horizontal edge is
    // inside, one on an upper horizontal edge is not.
    static bool ContainsPoint(const std::vector<Vector3>& polyPoints, Vector2 s);
};

}  // namespace burrow
