// ShapeBuilder: turns a collider's authored geometry into Box2D shapes in its body's frame.
// Box2D asserts on degenerate polygons (and the Debian build keeps its asserts), so everything
// that could trip one is dropped here: welded points, collinear runs, slivers, tiny areas.
// Module-internal: only physics .cpp files include it.
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "engine/math/Types.h"
#include "engine/physics/Affine2D.h"

namespace burrow {

class ShapeBuilder {
public:
    ShapeBuilder();
    // Points closer than this are one point; a vertex nearer than kMinHeight to the line of its
    // neighbours is dropped; pieces below kMinArea are skipped.
    static constexpr float kWeld = b2_linearSlop;
    static constexpr float kMinHeight = 0.5f * b2_linearSlop;
    static constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

    // Starts a new shape set; the scratch keeps its capacity between colliders and steps.
    void Begin(const Affine2D& toBody);
    void AddCircle(Vector2 center, float radius);
    // A simple polygon in collider-local coordinates, either winding. Convex paths of up to
    // b2_maxPolygonVertices points become one polygon, longer convex ones a fan of such pieces,
    // concave ones ear-clipped triangles. `skin` rounds the corners (Box2D's polygon radius).
    void AddPath(const Vector2* points, int count, Vector2 offset, float skin = 0.0f);

    int circleCount() const { return static_cast<int>(circles_.size()); }
    int polygonCount() const { return static_cast<int>(polygons_.size()); }
    const b2CircleShape& circle(int i) const { return circles_[static_cast<size_t>(i)]; }
    const b2PolygonShape& polygon(int i) const { return polygons_[static_cast<size_t>(i)]; }
    // Paths or pieces dropped as degenerate since Begin.
    int skipped() const { return skipped_; }

private:
    bool EmitConvex(const b2Vec2* p, int n, float skin);
    void EarClip(int n, float skin);

    Affine2D xf_;
    std::vector<b2Vec2> pts_;
    std::vector<int> ring_;
    std::vector<b2CircleShape> circles_;
    std::vector<b2PolygonShape> polygons_;
    int skipped_ = 0;
};

}  // namespace burrow
