/*
 * Gathers the brushes below this object at start and offers a stateless polygon test that needs no
 * handler instance.
 */
#include "field/BrushHandler.h"

#include "engine/core/Reflect.h"
#include "field/Brush.h"
#include "game_flow/EnvironmentThemes.h"

namespace burrow {

void BrushHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("environmentThemes", environmentThemes);
    r("spread", spread);
    r("offsetheight", offsetheight);
    r("offsetwidht", offsetwidht);
    r("offsetx", offsetx);
    r("height", height);
    r("widht", widht);
    r("Space", Space);
    r("SpaceDivade", SpaceDivade);
    r("CollumeCount", CollumeCount);
    r("brushs", brushs);
}

void BrushHandler::Start() {
    // A list filled in by the template is kept as it is.
    if (brushs.empty()) gameObject->GetComponentsInChildren<Brush>(brushs);
}

bool BrushHandler::ContainsPoint(const std::vector<Vector3>& polyPoints, Vector2 s) {
    bool inside = false;
    const size_t n = polyPoints.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector3& a = polyPoints[i];
        const Vector3& b = polyPoints[j];
        // The half-open y ranges count a shared corner once and rule out b.y == a.y, so the
        // division is defined. For the edge (0, 0) to (10, 10) and s = (3, 5) the crossing is at x
        // = 5, right of s, so inside flips.
        if (((s.y >= a.y && s.y < b.y) || (s.y < a.y && s.y >= b.y)) &&
            s.x < a.x + (s.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

}  // namespace burrow
