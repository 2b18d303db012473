// The designer's route through a built level: every placed part's "Route" child, in course order.
// A route point is a child of "Route"; its name starting with "Lift" means the finger is lifted
// before it (the crowd gets there another way, through a hole's exit say) and put down on it.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace burrow {

class Transform;

struct RoutePoint {
    Vector2 position{0, 0};  // world x, y
    bool dig = true;         // false: the finger travels to this point lifted
    int section = -1;        // index into the level's placed sections; -1 for the start and end parts
};

struct LevelRoute {
    std::vector<RoutePoint> points;
    std::vector<std::string> sectionNames;  // placed sections, course order
    std::vector<float> sectionTops;         // world y where each placed section begins
    std::vector<std::string> missing;       // placed sections without a route
    std::string endName;                    // the end part (final fight, boss push or door chain)
    float endTop = 0;                       // world y where it begins

    // The placed section the world y lies in; -1 before the first, sectionNames.size() in the end part.
    int SectionAt(float y) const;
};

// The points of one "Route" child, in child order; empty when the object has none.
std::vector<RoutePoint> RouteOf(Transform* part);

// The route of the level LevelGenerator built last: slopes from both ends of the waiting crowd's
// row down to the first point, every section's route, then just past the field's end. Between two
// parts the finger digs straight on.
LevelRoute BuildLevelRoute();

}  // namespace burrow
