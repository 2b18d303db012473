/*
 * Stores the collider's settings and tells the physics world which part of its copy is out of
 * date. Trigger, friction and bounciness changes refresh the material, while geometry changes mark
 * the shapes for rebuilding. Without a registered world, setters just store the value.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace burrow {

void Collider2D::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (physics_) physics_->RefreshMaterial(this);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    MarkShapesDirty();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    if (physics_) physics_->RefreshMaterial(this);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (physics_) physics_->RefreshMaterial(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once a body exists, rb_ is the answer even when null, since that means a static body.
    if (body_ || !physics_) return rb_;
    return physics_->FindRigidbody(this);  // not built yet: where it will go
}

void Collider2D::MarkShapesDirty() {
    if (physics_) physics_->MarkCollider(this, PhysicsWorld2D::kShapes);
}

void Collider2D::ReserveShapes(int count) {
    // A negative count would turn into a huge size_t.
    if (count <= 0) return;
    fixtures_.reserve(static_cast<size_t>(count));
    keys_.reserve(static_cast<size_t>(count));
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::For(gameObject->world())) p->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->RemoveCollider(this);
}

void Collider2D::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("isTrigger", isTrigger_);
    r("offset", offset_);
    r("friction", friction_);
    r("bounciness", bounciness_);
    // Reading writes the fields directly, past the setters, so the world has to be notified here.
    if (r.mode == Reflector::Mode::Read && physics_) physics_->MarkCollider(this, PhysicsWorld2D::kAttach);
}

}  // namespace burrow
