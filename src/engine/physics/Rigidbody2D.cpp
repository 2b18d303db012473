/*
 * Settings live in members that outlast the Box2D body and are copied onto it while it exists.
 * Setters store the member first, then ask Body() for the body, which may be built at that moment,
 * and push the value on. Getters such as velocity() and position() prefer the live body and fall
 * back to the member or the transform. OnEnable registers with the physics world and OnDisable
 * removes the component from it. Angles are degrees here and radians in Box2D, so they are
 * converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace burrow {

namespace {
b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
Vector2 FromB2(b2Vec2 v) { return Vector2(v.x, v.y); }
constexpr float kMinMass = 1e-4f;
}  // namespace

// Can still return null after the flush, so callers test the result. Once it is non-null they use
// physics_ without a further check.
b2Body* Rigidbody2D::Body() {
    if (!body_ && physics_) physics_->Flush();
    return body_;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    // ApplyBodyType receives only the component, so bodyType_ has to be stored before this call.
    if (Body()) physics_->ApplyBodyType(this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (b2Body* b = Body()) b->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = Body()) b->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = Body()) {
        b->SetGravityScale(scale);
        // A sleeping body is not integrated, so without waking it a body resting at scale 0 would
        // stay put after being given scale 1.
        b->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (b2Body* b = Body()) b->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = Body()) b->SetAngularDamping(drag);
}

float Rigidbody2D::mass() const {
    // Box2D reports a mass of 0 for static and kinematic bodies, so those answer with the set mass
    // instead.
    return body_ && body_->GetType() == b2_dynamicBody ? body_->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float mass) {
    // NaN, infinity, zero and negative values all become kMinMass, so no call here leaves a zero
    // for AddForce to divide by.
    mass_ = std::isfinite(mass) && mass > kMinMass ? mass : kMinMass;
    if (Body()) physics_->ApplyMass(this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    if (Body()) physics_->ApplyMass(this);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (b2Body* b = Body()) {
        b->SetFixedRotation(on);
        physics_->ApplyMass(this);  // Box2D recomputed the mass from the shapes
    }
}

void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    if (b2Body* b = Body()) b->SetEnabled(on);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = Body();
    if (!b) {
        // An impulse of 6 on a mass of 2 adds 3 to the stored velocity. A plain force needs a step
        // to act over, so without a body it is dropped.
        if (mode == ForceMode2D::Impulse) velocity_ += force / mass_;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        b->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!Body()) {
        transform->SetPosition(Vector3(position, transform->position().z));
        return;
    }
    // Only records the request; a second call before it is carried out replaces the target.
    moving_ = true;
    moveTarget_ = position;
}

Vector2 Rigidbody2D::position() const {
    return body_ ? FromB2(body_->GetPosition()) : Vector2(transform->position());
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap angles, so a body that has spun 450 degrees reads 450, while the
    // transform path below stays within -180 to 180.
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    Vector3 x = transform->rotation() * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x) * Mathf::Rad2Deg;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (b2Body* b = Body()) b->SetAwake(true);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld2D* p = PhysicsWorld2D::For(gameObject->world())) p->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->RemoveBody(this);
}

void Rigidbody2D::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("bodyType", bodyType_);
    r("mass", mass_);
    r("useAutoMass", useAutoMass_);
    r("drag", drag_);
    r("angularDrag", angularDrag_);
    r("gravityScale", gravityScale_);
    r("freezeRotation", freezeRotation_);
    r("simulated", simulated_);
    if (r.mode == Reflector::Mode::Read && body_) {
        // Read onto a live body (templates normally load before it exists): push everything.
        physics_->ApplyBodyType(this);
        body_->SetLinearDamping(drag_);
        body_->SetAngularDamping(angularDrag_);
        body_->SetGravityScale(gravityScale_);
        body_->SetFixedRotation(freezeRotation_);
        body_->SetEnabled(simulated_);
        // Has to come last: changing the type or the fixed rotation makes Box2D recompute the mass
        // from the shapes, which would override a set mass.
        physics_->ApplyMass(this);
    }
}

}  // namespace burrow
