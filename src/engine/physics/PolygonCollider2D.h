// PolygonCollider2D: any number of closed paths (simple polygons, either winding). A convex path
// of up to 8 points is one Box2D polygon; longer convex paths become a fan of 8-point pieces and
// concave ones ear-clipped triangles. Degenerate paths (collinear, repeated points, slivers, tiny
// areas) are skipped silently. Built for the dug field: re-pathing reuses the path storage, and a
// static collider's rebuild keeps the fixtures of pieces that did not change.
//
// `tileSize` (static colliders; 0, the default, is off): the fixtures hang on one static body per
// cell of a grid of that size, by the centre of each piece, so no body carries every contact of a
// crowd standing on a large collider.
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
    // Room for `paths` paths of up to `points` points each, and one fixture each (the path count
    // is unchanged), so re-pathing within it while played allocates nothing.
    void ReservePaths(int paths, int points);
    // Path `index`, or an empty path when out of range.
    const std::vector<Vector2>& GetPath(int index) const;
    float tileSize() const { return tileSize_; }
    void SetTileSize(float size);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& out) const override;
    float ShapeTileSize() const override { return tileSize_; }

private:
    // Storage beyond pathCount_ is kept so a shrinking and regrowing field allocates nothing.
    std::vector<std::vector<Vector2>> paths_;
    int pathCount_ = 0;
    float tileSize_ = 0.0f;
};

}  // namespace burrow
