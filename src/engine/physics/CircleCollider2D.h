// CircleCollider2D: a circle of `radius` around the offset, scaled by the larger of x and y scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace burrow {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void Reflect(Reflector& r) override;

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace burrow
