/*
 * Places the listed transforms at equal angles around the centre, and does nothing without a
 * centre or points.
 */
#include "field/PointCutReRange.h"

#include <cmath>

#include "engine/core/Reflect.h"

namespace burrow {

void PointCutReRange::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("Points", Points);
    r("radius", radius, Range::NonNegative());
    r("center", center);
}

void PointCutReRange::ReRange() {
    if (!center || Points.empty()) return;
    const Vector3 c = center->position();
    const float n = static_cast<float>(Points.size());
    for (size_t i = 0; i < Points.size(); ++i) {
        if (!Points[i]) continue;
        // With 4 points and radius 2, index 1 gets PI/2 and lands 2 above the centre; null entries
        // leave a gap.
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / n;
        Points[i]->SetPosition(Vector3(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius, 0.0f));
    }
}

}  // namespace burrow
