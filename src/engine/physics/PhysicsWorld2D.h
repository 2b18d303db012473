// PhysicsWorld2D: the 2D physics of a World, on Box2D. One world unit is one metre; the plane is
// the world's XY plane and 2D rotation is rotation about z.
//
// Each fixed step:
//   1. bodies and fixtures of components enabled or changed since the last step are built
//   2. bodies whose transforms were moved by hand are teleported there
//   3. Box2D steps
//   4. positions and z rotations are written back to the transforms
//   5. contacts that began are dispatched as OnCollisionEnter2D / OnTriggerEnter2D to every
//      component of both sides (the collider's object, and its rigidbody's object if another)
// Callbacks run after the step, with Box2D unlocked, so they may enable, disable, destroy or
// pool anything. Queued contacts name colliders by handle and are re-checked before every call.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/physics/Affine2D.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;

namespace burrow {

class Collider2D;
class ContactPairTable;
class ContactRecorder;
class Rigidbody2D;
class ShapeBuilder;
struct ContactEvent;

class PhysicsWorld2D : public Subsystem {
public:
    // Registers with `world` and takes in the physics components already enabled in it.
    explicit PhysicsWorld2D(World* world);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    static PhysicsWorld2D* Instance() { return instance_; }
    // The instance serving `world`, or null.
    static PhysicsWorld2D* For(const World* world) {
        return instance_ && instance_->world_ == world ? instance_ : nullptr;
    }
    World* world() const { return world_; }

    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);
    // Solver iterations per step: Box2D's recommended 8 / 3 keep a crowd of 0.12 m circles
    // piled in a channel from sinking into each other at 50 steps per second.
    int velocityIterations = 8;
    int positionIterations = 3;
    // Sweeps bodies against static and kinematic shapes so fast guys cannot pass through thin
    // pieces of the field. On by default. Sweeping a crowd costs about a third of its step, so a
    // step sweeps only when something could move far enough to pass into a shape (NeedsSweeps).
    bool continuousPhysics() const { return continuous_; }
    void SetContinuousPhysics(bool on) { continuous_ = on; }
    // Steps taken, and how many of them swept, since this world was made.
    int64_t stepCount() const { return steps_; }
    int64_t sweptStepCount() const { return sweptSteps_; }
    // Circles a kinematic body pushed hard in a step that did not sweep, stopped where their path
    // first met a shape they had not touched as the step began.
    int64_t stoppedShortCount() const { return stoppedShort_; }

    void FixedStep(float dt) override;
    void OnObjectFreed(GameObject* go) override;

    // Builds what components enabled or changed since the last step need. Queries call it.
    void Flush();
    // Flush, then teleport bodies whose transforms were moved by hand since the last step.
    void SyncTransforms();

    // Box2D bodies (one per rigidbody, one per collider without one) and contacts.
    int bodyCount() const;
    int contactCount() const;

    // Module internals: the Box2D world, and colliders by the handle their fixtures carry.
    b2World* native() const { return b2world_.get(); }
    Collider2D* ColliderFromHandle(uint32_t handle) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    enum : uint8_t { kAttach = 1, kShapes = 2 };

    // Called by the components.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkCollider(Collider2D* c, uint8_t bits);
    void RefreshMaterial(Collider2D* c);
    void ApplyMass(Rigidbody2D* rb);
    void ApplyBodyType(Rigidbody2D* rb);

    void CreateBody(Rigidbody2D* rb);
    void ClaimColliders(GameObject* go, Rigidbody2D* rb);
    Rigidbody2D* FindRigidbody(const Collider2D* c) const;
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);
    void Rebuild(Collider2D* c);
    bool ApplyShapesInPlace(Collider2D* c);
    void ApplyShapesByKey(Collider2D* c);
    b2Body* TileBody(Collider2D* c, const b2Shape* shape);
    b2Fixture* CreateFixture(Collider2D* c, b2Body* body, const b2Shape* shape);
    void WakeTouchingFixture(b2Fixture* f);
    void WakeOverlapping(b2Fixture* f);
    void DestroyBody(b2Body* body);
    void DestroyFixture(b2Body* body, b2Fixture* fixture);
    Affine2D ToBody(const Collider2D* c) const;
    void WakeTouching(b2Body* body);
    void WakeTouching(Collider2D* c);

    void SyncIn(float dt);
    bool NeedsSweeps(float dt);
    void StopPushedShort();
    void WriteBack();
    void DispatchContacts();
    void Deliver(const ContactEvent& e);
    Collider2D* Live(uint32_t handle) const;

    uint32_t AcquireHandle(Collider2D* c);
    void ReleaseHandle(uint32_t handle);

    static PhysicsWorld2D* instance_;
    World* world_;
    std::unique_ptr<ContactRecorder> recorder_;
    std::unique_ptr<ContactPairTable> pairs_;
    std::unique_ptr<ShapeBuilder> builder_;
    std::unique_ptr<b2World> b2world_;

    std::vector<Rigidbody2D*> bodies_;    // enabled rigidbodies
    std::vector<Collider2D*> colliders_;  // enabled colliders
    std::vector<Rigidbody2D*> dirtyBodies_;
    std::vector<Collider2D*> dirtyColliders_;
    struct Slot {
        Collider2D* collider = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<b2Body*> deferredBodies_;  // asked to go while Box2D was locked
    std::vector<std::pair<b2Body*, b2Fixture*>> deferredFixtures_;
    // Scratch of ApplyShapesByKey, kept between rebuilds.
    struct Keyed {
        uint64_t key;
        int index;
    };
    std::vector<Keyed> wanted_;
    std::vector<int> fresh_;
    std::vector<b2Fixture*> gone_;
    std::vector<std::pair<uint64_t, b2Fixture*>> next_;
    // Lone circles pushed hard by a kinematic body in a step that does not sweep, with the pose
    // they started it in.
    struct Pushed {
        b2Body* body;
        Vector2 origin;
        float angle;
    };
    std::vector<Pushed> pushed_;
    std::vector<b2Fixture*> nearPath_;  // scratch of StopPushedShort
    bool flushing_ = false;
    bool continuous_ = true;
    int64_t steps_ = 0;
    int64_t sweptSteps_ = 0;
    int64_t stoppedShort_ = 0;
};

}  // namespace burrow
