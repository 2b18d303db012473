/*
 * Supplies a single circle on each build; changing the radius just marks the shapes dirty, so the
 * fixture catches up at the next rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Reflect.h"
#include "engine/physics/ShapeBuilder.h"

namespace burrow {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    MarkShapesDirty();
}

void CircleCollider2D::BuildShapes(ShapeBuilder& out) const { out.AddCircle(offset(), radius_); }

void CircleCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r("radius", radius_);
}

}  // namespace burrow
