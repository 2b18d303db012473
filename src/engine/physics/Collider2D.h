// Collider2D: the base of the 2D shapes an object collides with, in the world's XY plane.
// A collider moves with the nearest active Rigidbody2D on its object or an ancestor; without one
// it is a static body of its own that follows its transform. Its shapes follow the transform's
// scale, offset in the object's local plane. Disabling it removes its fixtures from the world
// (queries and contacts stop seeing it); enabling puts them back, as a fresh entry for triggers.
// Fixtures take the object's layer; the project's layer matrix decides which pairs collide.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/Affine2D.h"

class b2Body;
class b2Fixture;

namespace burrow {

class PhysicsWorld2D;
class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
    // Triggers report overlaps (OnTriggerEnter2D) and push nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution, 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Box2D fixtures built for it right now (0 while disabled, or when every piece was degenerate).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

protected:
    // Geometry changed: the fixtures are rebuilt before the next step or query.
    void MarkShapesDirty();
    // Room for this many fixtures, so rebuilds that stay within it allocate nothing.
    void ReserveShapes(int count);
    // Emits the shapes in collider-local coordinates, offset included.
    virtual void BuildShapes(ShapeBuilder& out) const = 0;
    // Grid size a static collider's fixtures are spread over bodies by (0: one body).
    virtual float ShapeTileSize() const { return 0.0f; }

private:
    friend class PhysicsWorld2D;
    bool isTrigger_ = false;
    Vector2 offset_{0, 0};
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // Owned by PhysicsWorld2D while the collider is enabled in it.
    PhysicsWorld2D* physics_ = nullptr;
    uint32_t handle_ = 0;         // stable identity for queued contacts; 0 when not registered
    b2Body* body_ = nullptr;      // the body its fixtures hang on
    Rigidbody2D* rb_ = nullptr;   // null when body_ is its own static body
    bool ownsBody_ = false;
    uint8_t dirty_ = 0;
    int listIndex_ = -1;
    int layer_ = 0;               // layer the fixtures were filtered with
    uint64_t syncedVersion_ = 0;  // transform version the fixtures match
    Affine2D toBody_;
    std::vector<b2Fixture*> fixtures_;
    // A static collider keeps each fixture's shape key (fixtures_ in ascending key order), so a
    // rebuild replaces only the pieces that changed, and spreads its fixtures over one static body
    // per occupied tile, so no body carries the contacts of a whole crowd (Box2D walks a body's
    // contact list for every pair it adds and every fixture it destroys). tiles_[0] is body_.
    struct Tile {
        int64_t cell;
        b2Body* body;
    };
    std::vector<uint64_t> keys_;
    std::vector<Tile> tiles_;
};

}  // namespace burrow
