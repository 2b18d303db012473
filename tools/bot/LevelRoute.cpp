/*
 * Turns the placed parts of a built level into one list of points for a finger to follow. The
 * points of each part are read in child order and joined in course order, then a way in from the
 * crowd is put before them and a way out past the last edge after them. World y grows downwards
 * along the course, so a part's top is its smallest y. The section tops gathered on the way let a
 * height be mapped back to its section later.
 */
#include "bot/LevelRoute.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/SectionPart.h"

namespace burrow {

// Tops rise in course order, so the last one not below y wins. With tops 4 and 24 and the end at
// 44, 23.9 gives 0, 24 gives 1 and 44 gives 2. The check for no sections matters because endTop is
// then still 0.
int LevelRoute::SectionAt(float y) const {
    if (!sectionTops.empty() && y >= endTop) return static_cast<int>(sectionTops.size());
    int found = -1;
    for (size_t i = 0; i < sectionTops.size(); ++i)
        if (y >= sectionTops[i]) found = static_cast<int>(i);
    return found;
}

// A null part or one without a "Route" child gives an empty list. If several children have that
// name, the last is used.
std::vector<RoutePoint> RouteOf(Transform* part) {
    std::vector<RoutePoint> out;
    if (!part) return out;
    Transform* route = nullptr;
    for (Transform* c : part->children())
        if (c->gameObject()->name == "Route") route = c;
    if (!route) return out;
    for (Transform* p : route->children()) {
        Vector3 w = p->position();
        // rfind from position 0 tests just the prefix. The section stays -1 until the caller fills
        // it in.
        out.push_back({Vector2(w.x, w.y), p->gameObject()->name.rfind("Lift", 0) != 0, -1});
    }
    return out;
}

LevelRoute BuildLevelRoute() {
    LevelRoute r;
    LevelGenerator* lg = LevelGenerator::Instance;
    if (!lg) return r;
    std::vector<RoutePoint> body;
    for (size_t i = 0; i < lg->CurrentSectionParts.size(); ++i) {
        SectionPart* part = lg->CurrentSectionParts[i];
        const Bounds b = part->SectionBounds;
        r.sectionNames.push_back(part->gameObject->name);
        // Extents are half sizes: a part at y 14 with its centre at 0 and an extent of 10 begins
        // at 4.
        r.sectionTops.push_back(part->transform->position().y + b.center.y - b.extents.y);
        std::vector<RoutePoint> pts = RouteOf(part->transform);
        if (pts.empty()) {
            r.missing.push_back(part->gameObject->name);
            // Without a route the finger digs straight down the section's middle.
            Vector3 c = part->transform->position() + b.center;
            pts = {{Vector2(c.x, c.y - b.extents.y), true, -1}, {Vector2(c.x, c.y + b.extents.y), true, -1}};
        }
        for (RoutePoint& p : pts) p.section = static_cast<int>(i);
        body.insert(body.end(), pts.begin(), pts.end());
    }
    // With no parts there is nothing to lead into, and the front() and back() calls below need at
    // least one.
    if (body.empty()) return r;
    // Start under the waiting crowd: a slope down from each end of its row to the first point's
    // column, so no guy is left standing on the ledge.
    float top = r.sectionTops.front();
    const float x0 = body.front().position.x;
    float lo = x0, hi = x0;
    if (GuyCrowd* crowd = lg->guyCrowd) {
        // Starts at the higher of the two: a crowd at y 3 gives 3.6, which beats a section top of
        // 4.
        top = std::min(top, crowd->crowdPosition.y + 0.6f);
        for (GuyController* g : crowd->guys) {
            if (!g || g->IsDestroyed()) continue;
            lo = std::min(lo, g->transform->position().x);
            hi = std::max(hi, g->transform->position().x);
        }
    }
    const float dip = top + 1.8f;
    // A guy within 0.8 of the column needs no slope. With the column at 0 and guys from -2 to 1.5,
    // the slopes start at -2.3 and 1.8, each 0.3 beyond the outermost guy.
    if (lo < x0 - 0.8f) {
        r.points.push_back({Vector2(lo - 0.3f, top), true, -1});
        r.points.push_back({Vector2(x0, dip), true, -1});
    }
    if (hi > x0 + 0.8f) {
        // If a left slope was dug, the finger must reach this end lifted, or it would cut a
        // channel straight across. Without one, this is the first point and is dug.
        r.points.push_back({Vector2(hi + 0.3f, top), r.points.empty(), -1});
        r.points.push_back({Vector2(x0, dip), true, -1});
    }
    if (r.points.empty()) r.points.push_back({Vector2(x0, top), true, -1});
    r.points.insert(r.points.end(), body.begin(), body.end());
    // Through the field's last edge, so the crowd drops into the end part.
    RoutePoint last = body.back();
    SectionPart* end = lg->CurrentSectionParts.back();
    float bottom = end->transform->position().y + end->SectionBounds.center.y + end->SectionBounds.extents.y;
    r.endTop = bottom;
    r.endName = lg->InitFinalPart ? lg->InitFinalPart->gameObject->name : "the end part";
    // Taking the larger y keeps the route going down even if its last point already lies past the
    // edge: with both at 44 it ends at 45.5.
    r.points.push_back({Vector2(last.position.x, std::max(last.position.y, bottom) + 1.5f), true, -1});
    return r;
}

}  // namespace burrow
