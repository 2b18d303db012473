// Rigidbody2D: puts its object (and the colliders on it and below it) under 2D physics. The body
// is made when the component is enabled and removed when it is disabled, so a pooled guy that is
// returned leaves the world, and comes back at rest where its object is when taken again.
// Each step the world teleports the body to its transform if something moved the transform, and
// writes the body's position and z rotation back afterwards.
// Angles are degrees, velocities world units (metres) per second.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class b2Body;

namespace burrow {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

template <class E>
struct EnumNames;
template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::pair<const char*, RigidbodyType2D> values[] = {
        {"Dynamic", RigidbodyType2D::Dynamic},
        {"Kinematic", RigidbodyType2D::Kinematic},
        {"Static", RigidbodyType2D::Static},
    };
};

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return bodyType_; }
    // Switching at run time keeps the velocity (kinematic to dynamic included).
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }  // linear damping
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // The body's mass. Unless useAutoMass, the value set here overrides what the shapes give.
    float mass() const;
    void SetMass(float mass);
    // Mass from the shapes' areas at density 1 instead of the set mass.
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    // A body that is not simulated keeps its place and touches nothing.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves to `position` over the next step, pushing what is in the way, then resumes the
    // velocity it had.
    void MovePosition(Vector2 position);
    Vector2 position() const;
    float rotation() const;  // degrees about z
    bool IsAwake() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    friend class PhysicsWorld2D;
    // The body, made now if the component is enabled in a physics world but not built yet.
    b2Body* Body();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    Vector2 velocity_{0, 0};       // used until the body exists
    float angularVelocity_ = 0.0f;  // degrees per second, likewise

    // Owned by PhysicsWorld2D while the component is enabled in it.
    PhysicsWorld2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    uint8_t dirty_ = 0;
    int listIndex_ = -1;
    uint64_t syncedVersion_ = 0;   // transform version the body matches
    Vector2 lastPosition_{0, 0};   // body pose last written to (or read from) the transform
    float lastAngle_ = 0.0f;       // radians
    float z_ = 0.0f;               // the transform's z, kept through write-backs
    bool moving_ = false;          // a MovePosition is pending
    Vector2 moveTarget_{0, 0};
    Vector2 velocityBeforeMove_{0, 0};
    std::vector<Collider2D*> colliders_;
};

}  // namespace burrow
