// PolygonCollider2D: any number of closed paths (simple polygons, either winding). A convex path
// of up to 8 points is one Box2D polygon; longer convex paths become a fan of 8-point pieces and
// concave ones ear-clipped triangles. Degenerate paths (collinear, repeated points, slivers, tiny
// areas) are skipped silently. Built for the dug field: re-pathing every step reuses the path
// storage and the fixtures, changing shapes in place.
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace burrow {

class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return pathCount_; }
    // Grows or shrinks the path list; new paths are empty (and build nothing) until set.
    void SetPathCount(int count);
    // Replaces path `index` (0 <= index < pathCount); an index out of range is refused with an error.
    void SetPath(int index, const Vector2* points, int count);
    void SetPath(int index, const std::vector<Vector2>& points);
    // Path `index`, or an empty path when out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    // Storage beyond pathCount_ is kept so a shrinking and regrowing field allocates nothing.
    std::vector<std::vector<Vector2>> paths_;
    int pathCount_ = 0;
};

}  // namespace burrow
