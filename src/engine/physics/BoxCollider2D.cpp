/*
 * Describes the rectangle to the shape builder as a closed four-corner path, with the offset and
 * edge radius passed separately; both setters leave the rebuild to the world.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Reflect.h"
#include "engine/physics/ShapeBuilder.h"

namespace burrow {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    MarkShapesDirty();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = radius;
    MarkShapesDirty();
}

void BoxCollider2D::BuildShapes(ShapeBuilder& out) const {
    Vector2 h = glm::abs(size_) * 0.5f;
    // Counter-clockwise from the lower left; the absolute size keeps that winding when one
    // component is negative.
    const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    out.AddPath(corners, 4, offset(), edgeRadius_);
}

void BoxCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("size", size_);
    r("edgeRadius", edgeRadius_);
}

}  // namespace burrow
