// BoxCollider2D: a rectangle of `size` centred on the offset; edgeRadius rounds its corners and
// grows it by that much on every side.
#pragma once

#include "engine/physics/Collider2D.h"

namespace burrow {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    Vector2 size_{1, 1};
    float edgeRadius_ = 0.0f;
};

}  // namespace burrow
