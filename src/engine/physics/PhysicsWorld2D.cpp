#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactPairTable.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeBuilder.h"

namespace burrow {

PhysicsWorld2D* PhysicsWorld2D::instance_ = nullptr;

namespace {
// Handles: slot index + 1 in the low bits, the slot's generation above, so a handle of a
// collider that has left never resolves to the one that took its slot.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }
Vector2 FromB2(b2Vec2 v) { return Vector2(v.x, v.y); }

// Rotation about z of a transform, from where its x axis points in the plane.
float ZAngle(const Transform* t) {
    Vector3 x = t->rotation() * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Copies `src` into the fixture's shape of the same type; false when nothing changed.
bool AssignShape(b2Fixture* f, const b2Shape* src) {
    if (src->GetType() == b2Shape::e_circle) {
        auto* dst = static_cast<b2CircleShape*>(f->GetShape());
        auto* s = static_cast<const b2CircleShape*>(src);
        if (dst->m_p == s->m_p && dst->m_radius == s->m_radius) return false;
        *dst = *s;
        return true;
    }
    auto* dst = static_cast<b2PolygonShape*>(f->GetShape());
    auto* s = static_cast<const b2PolygonShape*>(src);
    bool same = dst->m_count == s->m_count && dst->m_radius == s->m_radius;
    for (int i = 0; same && i < s->m_count; ++i) same = dst->m_vertices[i] == s->m_vertices[i];
    if (same) return false;
    *dst = *s;
    return true;
}

const b2Shape* ShapeAt(const ShapeBuilder& sb, int i) {
    const int circles = sb.circleCount();
    return i < circles ? static_cast<const b2Shape*>(&sb.circle(i)) : static_cast<const b2Shape*>(&sb.polygon(i - circles));
}

uint64_t Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h ^= bits;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

// Equal shapes have equal keys; a rebuild matches pieces by key, then by SameShape.
uint64_t ShapeKey(const b2Shape* shape) {
    uint64_t h = 0xcbf29ce484222325ull ^ static_cast<uint64_t>(shape->GetType());
    h = Mix(h, shape->m_radius);
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* c = static_cast<const b2CircleShape*>(shape);
        return Mix(Mix(h, c->m_p.x), c->m_p.y);
    }
    const auto* p = static_cast<const b2PolygonShape*>(shape);
    for (int i = 0; i < p->m_count; ++i) h = Mix(Mix(h, p->m_vertices[i].x), p->m_vertices[i].y);
    return h;
}

bool SameShape(const b2Shape* a, const b2Shape* b) {
    if (a->GetType() != b->GetType() || a->m_radius != b->m_radius) return false;
    if (a->GetType() == b2Shape::e_circle)
        return static_cast<const b2CircleShape*>(a)->m_p == static_cast<const b2CircleShape*>(b)->m_p;
    const auto* p = static_cast<const b2PolygonShape*>(a);
    const auto* q = static_cast<const b2PolygonShape*>(b);
    if (p->m_count != q->m_count) return false;
    for (int i = 0; i < p->m_count; ++i)
        if (!(p->m_vertices[i] == q->m_vertices[i])) return false;
    return true;
}

// The grid cell of a piece's centre.
int64_t TileOf(const b2Shape* shape, float tile) {
    if (!(tile > 0.0f)) return 0;
    const b2Vec2 c = shape->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(shape)->m_p
                                                            : static_cast<const b2PolygonShape*>(shape)->m_centroid;
    const auto ix = static_cast<int64_t>(std::floor(c.x / tile));
    const auto iy = static_cast<int64_t>(std::floor(c.y / tile));
    return static_cast<int64_t>((static_cast<uint64_t>(ix) << 32) ^ (static_cast<uint64_t>(iy) & 0xffffffffu));
}
}  // namespace

PhysicsWorld2D::PhysicsWorld2D(World* world)
    : world_(world),
      recorder_(std::make_unique<ContactRecorder>()),
      pairs_(std::make_unique<ContactPairTable>()),
      builder_(std::make_unique<ShapeBuilder>()),
      b2world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    b2world_->SetContactListener(recorder_.get());
    b2world_->SetContactFilter(recorder_.get());
    recorder_->begins.reserve(256);
    recorder_->ends.reserve(256);
    // A field chunk's rebuild sets a few hundred pieces; the scratch is made once, here.
    wanted_.reserve(1024);
    fresh_.reserve(1024);
    gone_.reserve(1024);
    next_.reserve(1024);
    // A fight pushes a few guys hard at a time, each near a handful of field pieces.
    pushed_.reserve(64);
    nearPath_.reserve(256);
    instance_ = this;
    world_->AddSubsystem(this);
    for (Rigidbody2D* rb : world_->FindObjectsOfType<Rigidbody2D>())
        if (rb->isActiveAndEnabled() && !rb->physics_) AddBody(rb);
    for (Collider2D* c : world_->FindObjectsOfType<Collider2D>())
        if (c->isActiveAndEnabled() && !c->physics_) AddCollider(c);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components outlive us in their world: leave them as if never registered.
    for (Collider2D* c : colliders_) {
        c->physics_ = nullptr;
        c->handle_ = 0;
        c->body_ = nullptr;
        c->rb_ = nullptr;
        c->ownsBody_ = false;
        c->dirty_ = 0;
        c->listIndex_ = -1;
        c->fixtures_.clear();
        c->keys_.clear();
        c->tiles_.clear();
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->dirty_ = 0;
        rb->listIndex_ = -1;
        rb->moving_ = false;
        rb->colliders_.clear();
    }
    b2world_.reset();
    world_->RemoveSubsystem(this);
    if (instance_ == this) instance_ = nullptr;
}

Vector2 PhysicsWorld2D::gravity() const { return FromB2(b2world_->GetGravity()); }

void PhysicsWorld2D::SetGravity(Vector2 g) {
    b2world_->SetGravity(ToB2(g));
    for (b2Body* b = b2world_->GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

int PhysicsWorld2D::bodyCount() const { return b2world_->GetBodyCount(); }

int PhysicsWorld2D::contactCount() const { return b2world_->GetContactCount(); }

// ---- handles ----

uint32_t PhysicsWorld2D::AcquireHandle(Collider2D* c) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].collider = c;
    return (slots_[index].generation << kIndexBits) | (index + 1);
}

void PhysicsWorld2D::ReleaseHandle(uint32_t handle) {
    uint32_t index = (handle & kIndexMask) - 1;
    if (index >= slots_.size()) return;
    slots_[index].collider = nullptr;
    slots_[index].generation = (slots_[index].generation + 1) & kGenerationMask;
    freeSlots_.push_back(index);
}

Collider2D* PhysicsWorld2D::ColliderFromHandle(uint32_t handle) const {
    uint32_t low = handle & kIndexMask;
    if (low == 0 || low > slots_.size()) return nullptr;
    const Slot& s = slots_[low - 1];
    return s.generation == (handle >> kIndexBits) ? s.collider : nullptr;
}

Collider2D* PhysicsWorld2D::Live(uint32_t handle) const {
    Collider2D* c = ColliderFromHandle(handle);
    return c && !c->IsDestroyed() && c->isActiveAndEnabled() ? c : nullptr;
}

// ---- registration ----

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    rb->physics_ = this;
    rb->listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    if (!rb->dirty_) dirtyBodies_.push_back(rb);
    rb->dirty_ = kAttach;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    if (rb->physics_ != this) return;
    if (rb->dirty_) std::erase(dirtyBodies_, rb);
    rb->dirty_ = 0;
    if (rb->body_) {
        // Its colliders fall back to an ancestor's body or to static bodies of their own.
        for (Collider2D* c : rb->colliders_) {
            c->fixtures_.clear();
            c->keys_.clear();
            c->body_ = nullptr;
            c->rb_ = nullptr;
            MarkCollider(c, kAttach);
        }
        rb->colliders_.clear();
        WakeTouching(rb->body_);
        DestroyBody(rb->body_);
        rb->body_ = nullptr;
    }
    // A guy returned to its pool comes back at rest.
    rb->velocity_ = Vector2(0.0f);
    rb->angularVelocity_ = 0.0f;
    rb->moving_ = false;
    int i = rb->listIndex_;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->listIndex_ = i;
    bodies_.pop_back();
    rb->listIndex_ = -1;
    rb->physics_ = nullptr;
}

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    c->physics_ = this;
    c->handle_ = AcquireHandle(c);
    c->listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    MarkCollider(c, kAttach);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    if (c->physics_ != this) return;
    if (c->dirty_) std::erase(dirtyColliders_, c);
    c->dirty_ = 0;
    Detach(c);
    ReleaseHandle(c->handle_);
    c->handle_ = 0;
    int i = c->listIndex_;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->listIndex_ = i;
    colliders_.pop_back();
    c->listIndex_ = -1;
    c->physics_ = nullptr;
}

void PhysicsWorld2D::MarkCollider(Collider2D* c, uint8_t bits) {
    if (!c->dirty_) dirtyColliders_.push_back(c);
    c->dirty_ |= bits;
}

void PhysicsWorld2D::OnObjectFreed(GameObject* go) {
    // Components are disabled before they are freed, which already unregistered them; this
    // only guards against one that slipped through.
    for (const auto& comp : go->components()) {
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->physics_ == this) RemoveCollider(c);
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->physics_ == this) RemoveBody(rb);
    }
}

// ---- building ----

void PhysicsWorld2D::Flush() {
    if (flushing_ || b2world_->IsLocked() || (dirtyBodies_.empty() && dirtyColliders_.empty())) return;
    flushing_ = true;
    // Bodies first, so colliders enabled in the same batch find them.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody2D* rb = dirtyBodies_[i];
        rb->dirty_ = 0;
        if (!rb->body_) CreateBody(rb);
    }
    dirtyBodies_.clear();
    // Index loop: attaching can create a body, which claims more colliders onto this list.
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider2D* c = dirtyColliders_[i];
        uint8_t bits = c->dirty_;
        c->dirty_ = 0;
        if ((bits & kAttach) || !c->body_)
            Attach(c);
        else if (bits & kShapes)
            Rebuild(c);
    }
    dirtyColliders_.clear();
    flushing_ = false;
}

void PhysicsWorld2D::SyncTransforms() {
    Flush();
    SyncIn(0.0f);
}

void PhysicsWorld2D::CreateBody(Rigidbody2D* rb) {
    Transform* t = rb->transform;
    Vector3 p = t->position();
    b2BodyDef def;
    def.type = ToB2(rb->bodyType_);
    def.position = b2Vec2(p.x, p.y);
    def.angle = ZAngle(t);
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation_;
    def.enabled = rb->simulated_;
    rb->body_ = b2world_->CreateBody(&def);
    rb->syncedVersion_ = t->version();
    rb->lastPosition_ = Vector2(p.x, p.y);
    rb->lastAngle_ = def.angle;
    rb->z_ = p.z;
    ClaimColliders(rb->gameObject, rb);
}

// Colliders below a new body that sit on another body (an ancestor's, or their own static one)
// move onto it.
void PhysicsWorld2D::ClaimColliders(GameObject* go, Rigidbody2D* rb) {
    for (const auto& comp : go->components()) {
        auto* c = dynamic_cast<Collider2D*>(comp.get());
        if (!c || c->physics_ != this || !c->body_ || c->rb_ == rb) continue;
        if (FindRigidbody(c) != rb) continue;
        Detach(c);
        MarkCollider(c, kAttach);
    }
    for (Transform* child : go->transform()->children()) ClaimColliders(child->gameObject(), rb);
}

Rigidbody2D* PhysicsWorld2D::FindRigidbody(const Collider2D* c) const {
    for (const Transform* t = c->transform; t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->physics_ == this && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

Affine2D PhysicsWorld2D::ToBody(const Collider2D* c) const {
    const Matrix4x4& m = c->transform->localToWorldMatrix();
    const b2Transform& xf = c->body_->GetTransform();
    // Body-local = R^T (world - p), applied to the collider's x and y axes and origin.
    auto inv = [&](float x, float y) { return Vector2(xf.q.c * x + xf.q.s * y, -xf.q.s * x + xf.q.c * y); };
    Vector2 ax = inv(m[0][0], m[0][1]), ay = inv(m[1][0], m[1][1]);
    Vector2 t = inv(m[3][0] - xf.p.x, m[3][1] - xf.p.y);
    return Affine2D{ax.x, ax.y, ay.x, ay.y, t.x, t.y};
}

void PhysicsWorld2D::Attach(Collider2D* c) {
    if (c->body_) Detach(c);
    Rigidbody2D* rb = FindRigidbody(c);
    if (rb) {
        if (!rb->body_) CreateBody(rb);
        c->body_ = rb->body_;
        c->rb_ = rb;
        c->ownsBody_ = false;
        rb->colliders_.push_back(c);
    } else {
        Vector3 p = c->transform->position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = b2Vec2(p.x, p.y);
        def.angle = ZAngle(c->transform);
        c->body_ = b2world_->CreateBody(&def);
        c->rb_ = nullptr;
        c->ownsBody_ = true;
    }
    c->layer_ = c->gameObject->layer;
    Rebuild(c);
}

void PhysicsWorld2D::Detach(Collider2D* c) {
    if (!c->body_) return;
    // Whatever rested on it must notice it is gone.
    WakeTouching(c);
    if (c->ownsBody_) {
        for (const Collider2D::Tile& t : c->tiles_)
            if (t.body != c->body_) DestroyBody(t.body);
        DestroyBody(c->body_);
    } else {
        for (b2Fixture* f : c->fixtures_) DestroyFixture(c->body_, f);
        if (c->rb_) {
            std::erase(c->rb_->colliders_, c);
            ApplyMass(c->rb_);
        }
    }
    c->fixtures_.clear();
    c->keys_.clear();
    c->tiles_.clear();
    c->body_ = nullptr;
    c->rb_ = nullptr;
    c->ownsBody_ = false;
}

void PhysicsWorld2D::Rebuild(Collider2D* c) {
    c->syncedVersion_ = c->transform->version();
    c->toBody_ = ToBody(c);
    builder_->Begin(c->toBody_);
    c->BuildShapes(*builder_);
    if (c->ownsBody_) {
        ApplyShapesByKey(c);
        return;
    }
    if (ApplyShapesInPlace(c)) {
        // Shapes changed in place: SetTransform refreshes their broad-phase boxes (and makes
        // Box2D pair them up at the next step); what rested on them may have to fall.
        c->body_->SetTransform(c->body_->GetPosition(), c->body_->GetAngle());
        WakeTouching(c->body_);
    }
    if (c->rb_) ApplyMass(c->rb_);
}

// A collider on a rigidbody reuses fixtures whose shape type matches, changing them in place, so
// re-pathing every step costs no allocation and keeps the contacts (and their warm starts) of
// pieces that did not move. True when a reused fixture's shape changed.
bool PhysicsWorld2D::ApplyShapesInPlace(Collider2D* c) {
    const ShapeBuilder& sb = *builder_;
    size_t want = static_cast<size_t>(sb.circleCount() + sb.polygonCount());
    bool changed = false;
    for (size_t k = 0; k < want; ++k) {
        const b2Shape* shape = ShapeAt(sb, static_cast<int>(k));
        if (k < c->fixtures_.size()) {
            b2Fixture* f = c->fixtures_[k];
            if (f->GetType() == shape->GetType()) {
                changed |= AssignShape(f, shape);
                continue;
            }
            DestroyFixture(c->body_, f);
            c->fixtures_[k] = CreateFixture(c, c->body_, shape);
        } else {
            c->fixtures_.push_back(CreateFixture(c, c->body_, shape));
        }
    }
    while (c->fixtures_.size() > want) {
        DestroyFixture(c->body_, c->fixtures_.back());
        c->fixtures_.pop_back();
    }
    return changed;
}

// A static collider keeps the fixtures whose shapes are still wanted untouched (their proxies,
// their contacts and the warm starts of what rests on them), destroys the others and creates
// only the new pieces. Changing a static fixture in place would mean moving every proxy of its
// body, and Box2D then re-pairs each one against the whole contact list.
void PhysicsWorld2D::ApplyShapesByKey(Collider2D* c) {
    const ShapeBuilder& sb = *builder_;
    const int want = sb.circleCount() + sb.polygonCount();
    wanted_.clear();
    for (int i = 0; i < want; ++i) wanted_.push_back({ShapeKey(ShapeAt(sb, i)), i});
    std::sort(wanted_.begin(), wanted_.end(),
              [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
    std::vector<b2Fixture*>& old = c->fixtures_;
    const std::vector<uint64_t>& keys = c->keys_;
    const bool reshaping = !old.empty();
    next_.clear();
    fresh_.clear();
    gone_.clear();
    size_t i = 0;
    for (const Keyed& w : wanted_) {
        for (; i < old.size() && keys[i] < w.key; ++i)
            if (old[i]) gone_.push_back(old[i]);
        const b2Shape* shape = ShapeAt(sb, w.index);
        bool kept = false;
        for (size_t k = i; k < old.size() && keys[k] == w.key; ++k) {
            if (old[k] && SameShape(old[k]->GetShape(), shape)) {
                next_.emplace_back(w.key, old[k]);
                old[k] = nullptr;
                kept = true;
                break;
            }
        }
        if (!kept) fresh_.push_back(w.index);
    }
    for (; i < old.size(); ++i)
        if (old[i]) gone_.push_back(old[i]);
    // What rested on a piece that goes must notice.
    for (b2Fixture* f : gone_) WakeTouchingFixture(f);
    for (b2Fixture* f : gone_) DestroyFixture(f->GetBody(), f);
    for (int index : fresh_) {
        const b2Shape* shape = ShapeAt(sb, index);
        b2Fixture* f = CreateFixture(c, TileBody(c, shape), shape);
        if (reshaping) WakeOverlapping(f);
        next_.emplace_back(ShapeKey(shape), f);
    }
    std::sort(next_.begin(), next_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Half as much again beyond a new size, so a growing field reallocates them rarely.
    const size_t n = next_.size();
    if (old.capacity() < n) old.reserve(n + n / 2);
    if (c->keys_.capacity() < n) c->keys_.reserve(n + n / 2);
    old.resize(n);
    c->keys_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        c->keys_[k] = next_[k].first;
        old[k] = next_[k].second;
    }
}

b2Body* PhysicsWorld2D::TileBody(Collider2D* c, const b2Shape* shape) {
    const int64_t cell = TileOf(shape, c->ShapeTileSize());
    for (const Collider2D::Tile& t : c->tiles_)
        if (t.cell == cell) return t.body;
    b2Body* body = c->body_;
    if (c->tiles_.capacity() == 0) c->tiles_.reserve(64);  // a field chunk spans some fifty tiles
    if (!c->tiles_.empty()) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = c->body_->GetPosition();
        def.angle = c->body_->GetAngle();
        body = b2world_->CreateBody(&def);
    }
    c->tiles_.push_back({cell, body});
    return body;
}

b2Fixture* PhysicsWorld2D::CreateFixture(Collider2D* c, b2Body* body, const b2Shape* shape) {
    b2FixtureDef def;
    def.shape = shape;
    def.density = 0.0f;  // set below: a density now would recompute the mass per fixture
    def.friction = c->friction_;
    def.restitution = c->bounciness_;
    def.isSensor = c->isTrigger_;
    def.filter.categoryBits = static_cast<uint16_t>(c->layer_ & 31);
    def.filter.maskBits = 0xFFFF;
    def.userData.pointer = c->handle_;
    b2Fixture* f = body->CreateFixture(&def);
    f->SetDensity(1.0f);
    return f;
}

void PhysicsWorld2D::RefreshMaterial(Collider2D* c) {
    for (b2Fixture* f : c->fixtures_) {
        f->SetFriction(c->friction_);
        f->SetRestitution(c->bounciness_);
        if (f->IsSensor() != c->isTrigger_) f->SetSensor(c->isTrigger_);
    }
    if (c->body_) WakeTouching(c);
    if (c->body_ && c->body_->GetType() != b2_staticBody) c->body_->SetAwake(true);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D* rb) {
    b2Body* b = rb->body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    if (rb->useAutoMass_ || rb->mass_ <= 0.0f) return;
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0.0f) {
        md.I *= rb->mass_ / md.mass;  // same shapes, denser
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = rb->mass_;
    b->SetMassData(&md);
}

void PhysicsWorld2D::ApplyBodyType(Rigidbody2D* rb) {
    if (!rb->body_) return;
    rb->body_->SetType(ToB2(rb->bodyType_));  // keeps the velocity unless it becomes static
    ApplyMass(rb);
}

void PhysicsWorld2D::DestroyBody(b2Body* body) {
    if (b2world_->IsLocked()) {
        deferredBodies_.push_back(body);
        return;
    }
    b2world_->DestroyBody(body);
}

void PhysicsWorld2D::DestroyFixture(b2Body* body, b2Fixture* fixture) {
    if (b2world_->IsLocked()) {
        deferredFixtures_.emplace_back(body, fixture);
        return;
    }
    body->DestroyFixture(fixture);
}

void PhysicsWorld2D::WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void PhysicsWorld2D::WakeTouching(Collider2D* c) {
    if (c->tiles_.empty()) {
        if (c->body_) WakeTouching(c->body_);
        return;
    }
    for (const Collider2D::Tile& t : c->tiles_) WakeTouching(t.body);
}

void PhysicsWorld2D::WakeTouchingFixture(b2Fixture* f) {
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
        if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) e->other->SetAwake(true);
}

// A new piece may stand where a sleeping body lies; Box2D would leave that pair asleep.
void PhysicsWorld2D::WakeOverlapping(b2Fixture* f) {
    struct Waker : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* b = other->GetBody();
            if (b != self && b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = f->GetBody();
    b2world_->QueryAABB(&waker, f->GetAABB(0));
}

// ---- stepping ----

void PhysicsWorld2D::FixedStep(float dt) {
    Flush();
    SyncIn(dt);
    const bool sweep = continuous_ && NeedsSweeps(dt);
    if (sweep || !continuous_) pushed_.clear();
    b2world_->SetContinuousPhysics(sweep);
    ++steps_;
    sweptSteps_ += sweep ? 1 : 0;
    b2world_->Step(dt, velocityIterations, positionIterations);
    StopPushedShort();
    for (auto& [body, fixture] : deferredFixtures_) body->DestroyFixture(fixture);
    deferredFixtures_.clear();
    for (b2Body* body : deferredBodies_) b2world_->DestroyBody(body);
    deferredBodies_.clear();
    WriteBack();
    DispatchContacts();
}

void PhysicsWorld2D::SyncIn(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b) continue;
        Transform* t = rb->transform;
        if (t->version() != rb->syncedVersion_) {
            Vector3 p = t->position();
            float angle = ZAngle(t);
            if (p.x != b->GetPosition().x || p.y != b->GetPosition().y || angle != b->GetAngle()) {
                WakeTouching(b);  // what slept on it must notice it left
                b->SetTransform(b2Vec2(p.x, p.y), angle);
                b->SetAwake(true);
            }
            rb->lastPosition_ = Vector2(p.x, p.y);
            rb->lastAngle_ = angle;
            rb->z_ = p.z;
            rb->syncedVersion_ = t->version();
        }
        if (rb->moving_ && dt > 0.0f) {
            rb->velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
            b->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(b->GetPosition())) / dt));
            b->SetAwake(true);
        }
    }
    for (Collider2D* c : colliders_) {
        if (!c->body_) continue;
        if (c->gameObject->layer != c->layer_) {
            c->layer_ = c->gameObject->layer;
            for (b2Fixture* f : c->fixtures_) {
                b2Filter filter = f->GetFilterData();
                filter.categoryBits = static_cast<uint16_t>(c->layer_ & 31);
                f->SetFilterData(filter);
            }
        }
        const uint64_t v = c->transform->version();
        if (v == c->syncedVersion_) continue;
        c->syncedVersion_ = v;
        if (c->ownsBody_) {
            Vector3 p = c->transform->position();
            float angle = ZAngle(c->transform);
            b2Body* b = c->body_;
            if (p.x != b->GetPosition().x || p.y != b->GetPosition().y || angle != b->GetAngle()) {
                WakeTouching(c);
                b->SetTransform(b2Vec2(p.x, p.y), angle);
                for (const Collider2D::Tile& t : c->tiles_)
                    if (t.body != b) t.body->SetTransform(b2Vec2(p.x, p.y), angle);
            }
        }
        // Scaled, or moved relative to its rigidbody: new shapes.
        if (!ToBody(c).NearlyEquals(c->toBody_)) Rebuild(c);
    }
}

namespace {
// The share of a circle's radius it may move per step unswept: the rest is what the solver lets
// it sink into what it rests on and push it out by again.
constexpr float kSafeShare = 0.8f;

// What a dynamic body may move per step without sweeping: its smallest circle's radius, 0 when
// it carries another shape, and infinity when nothing of it collides.
float UnsweptReach(const b2Body* b, float* arm) {
    float radius = std::numeric_limits<float>::infinity();
    *arm = 0.0f;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        if (f->GetType() != b2Shape::e_circle || b->IsBullet()) return 0.0f;
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        radius = std::min(radius, circle->m_radius);
        *arm = std::max(*arm, (circle->m_p - b->GetLocalCenter()).Length());
    }
    return radius;
}

// The body's one collision circle, or null when it has none or more.
const b2CircleShape* OnlyCircle(const b2Body* b) {
    const b2CircleShape* only = nullptr;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        if (only || f->GetType() != b2Shape::e_circle) return nullptr;
        only = static_cast<const b2CircleShape*>(f->GetShape());
    }
    return only;
}

// Box2D only pushes apart shapes that touch as a step starts.
bool ShapesTouch(const b2Body* a, const b2Body* b) {
    for (const b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext()) {
        if (fa->IsSensor()) continue;
        for (const b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext()) {
            if (fb->IsSensor()) continue;
            for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                for (int32 j = 0; j < fb->GetShape()->GetChildCount(); ++j)
                    if (b2TestOverlap(fa->GetShape(), i, fb->GetShape(), j, a->GetTransform(),
                                      b->GetTransform()))
                        return true;
        }
    }
    return false;
}

// The fastest a kinematic body moving at up to `kSpeed` can leave a dynamic one it touches. The
// push sets the speed along their normal to its own and friction drags the rest by at most its
// share of that change. Between two lone circles the normal joins their centres; otherwise it
// could be any direction.
float PushedSpeed(const b2Body* k, float kSpin, float kSpeed, const b2Body* d, float friction) {
    const b2Vec2 v = d->GetLinearVelocity();
    const b2CircleShape* ck = OnlyCircle(k);
    const b2CircleShape* cd = OnlyCircle(d);
    if (!ck || !cd) return (v.Length() + kSpeed) * (1.0f + friction);
    const b2Vec2 pointK = b2Mul(k->GetTransform(), ck->m_p);
    b2Vec2 n = b2Mul(d->GetTransform(), cd->m_p) - pointK;
    if (n.Normalize() < b2_epsilon) return (v.Length() + kSpeed) * (1.0f + friction);
    const float normalK = b2Dot(k->GetLinearVelocityFromWorldPoint(pointK), n) + kSpin * ck->m_radius;
    const float normalD = b2Dot(v, n);
    if (normalK <= normalD) return v.Length();  // it does not catch up: no push
    const float along =
        std::sqrt(std::max(0.0f, v.LengthSquared() - normalD * normalD)) + friction * (normalK - normalD);
    return std::sqrt(along * along + normalK * normalK);
}

// When along its sweep over the step a circle first touches one child of a fixture standing
// still, as a share of the step; 1 when it never does or already touched it at the start.
float FirstTouch(const b2CircleShape* circle, const b2Sweep& sweep, const b2Fixture* f, int32 child) {
    const b2Body* other = f->GetBody();
    b2DistanceInput din;
    din.proxyA.Set(circle, 0);
    din.proxyB.Set(f->GetShape(), child);
    sweep.GetTransform(&din.transformA, 0.0f);
    din.transformB = other->GetTransform();
    din.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput dout;
    b2Distance(&dout, &cache, &din);
    if (dout.distance <= 0.0f) return 1.0f;  // touching as the step began: the solver held it off
    b2TOIInput tin;
    tin.proxyA = din.proxyA;
    tin.proxyB = din.proxyB;
    tin.sweepA = sweep;
    tin.sweepB.localCenter = other->GetLocalCenter();
    tin.sweepB.c0 = tin.sweepB.c = other->GetWorldCenter();
    tin.sweepB.a0 = tin.sweepB.a = other->GetAngle();
    tin.sweepB.alpha0 = 0.0f;
    tin.tMax = 1.0f;
    b2TOIOutput tout;
    b2TimeOfImpact(&tout, &tin);
    return tout.state == b2TOIOutput::e_touching ? tout.t : 1.0f;
}
}  // namespace

// A circle whose centre stays outside every shape is pushed out on the side it came from, however
// thin the shape. Its centre cannot get inside while it moves less than its radius per step, less
// what the solver lets it sink; anything else a body could carry (a polygon, an edge, a bullet)
// sweeps whenever it moves. A moving kinematic body counts twice for the dynamic bodies it is
// paired with, asleep or not: the two must not pass through each other (two circles only do once
// their centres cross, so their radii add up), and one it touches must not be pushed through a
// thin wall.
bool PhysicsWorld2D::NeedsSweeps(float dt) {
    pushed_.clear();
    const float gravityStep = b2world_->GetGravity().Length() * dt;
    float dynamicReach = 0.0f, arm = 0.0f;
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        if (!b || b->GetType() != b2_dynamicBody || !b->IsAwake()) continue;
        const float allowed = kSafeShare * UnsweptReach(b, &arm);
        const float speed = b->GetLinearVelocity().Length() + std::abs(b->GetAngularVelocity()) * arm +
                            gravityStep * std::abs(b->GetGravityScale());
        const float reach = speed * dt;
        if (reach > allowed) return true;
        if (allowed != std::numeric_limits<float>::infinity()) dynamicReach = std::max(dynamicReach, reach);
    }
    for (const Rigidbody2D* rb : bodies_) {
        const b2Body* b = rb->body_;
        if (!b || b->GetType() != b2_kinematicBody || !b->IsAwake()) continue;
        const float spin = std::abs(b->GetAngularVelocity()), linear = b->GetLinearVelocity().Length();
        if (linear == 0.0f && spin == 0.0f) continue;
        float kinematicReach = -1.0f, kinematicRadius = 0.0f;  // worked out at its first dynamic contact
        for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
            if (e->other->GetType() != b2_dynamicBody) continue;
            if (kinematicReach < 0.0f) {
                kinematicRadius = UnsweptReach(b, &arm);
                float farthest = 0.0f;  // of its shapes from its centre, by their boxes
                const b2Vec2 c = b->GetWorldCenter();
                for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                    const b2AABB box = f->GetAABB(0);
                    const float dx = std::max(std::abs(box.lowerBound.x - c.x), std::abs(box.upperBound.x - c.x));
                    const float dy = std::max(std::abs(box.lowerBound.y - c.y), std::abs(box.upperBound.y - c.y));
                    farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
                }
                kinematicReach = (linear + spin * farthest) * dt;
            }
            const b2Body* d = e->other;
            const float radius = UnsweptReach(d, &arm);
            if (kinematicReach + dynamicReach > kSafeShare * (radius + kinematicRadius)) return true;
            // The pushed body, like any other, on its own motion as the step starts.
            const float turnAndFall =
                std::abs(d->GetAngularVelocity()) * arm + gravityStep * std::abs(d->GetGravityScale());
            const float allowed = kSafeShare * radius - turnAndFall * dt;
            const float friction = e->contact->GetFriction();
            const float hardest = (d->GetLinearVelocity().Length() * dt + kinematicReach) * (1.0f + friction);
            if (hardest <= allowed) continue;
            if (!ShapesTouch(b, d) || PushedSpeed(b, spin, kinematicReach / dt, d, friction) * dt <= allowed)
                continue;
            // One circle pushed hard need not sweep the crowd with it: it is stopped short after
            // the step instead. Anything else sweeps.
            if (!OnlyCircle(d)) return true;
            b2Body* pushed = e->other;  // d, writable
            if (std::none_of(pushed_.begin(), pushed_.end(),
                             [&](const Pushed& p) { return p.body == pushed; }))
                pushed_.push_back({pushed, FromB2(pushed->GetPosition()), pushed->GetAngle()});
        }
    }
    return false;
}

// Box2D's sweep for just the pushed circles: each one whose step carried it farther than it may
// go unswept is put back where its path first met a shape standing still that it did not touch
// as the step began. It keeps its velocity, and the next step meets the shape as a contact.
void PhysicsWorld2D::StopPushedShort() {
    for (const Pushed& p : pushed_) {
        b2Body* b = p.body;
        const b2CircleShape* circle = OnlyCircle(b);
        if (!circle) continue;
        b2Sweep sweep;
        sweep.localCenter = b->GetLocalCenter();
        sweep.c0 = b2Mul(b2Transform(ToB2(p.origin), b2Rot(p.angle)), sweep.localCenter);
        sweep.c = b->GetWorldCenter();
        sweep.a0 = p.angle;
        sweep.a = b->GetAngle();
        sweep.alpha0 = 0.0f;
        const float r = circle->m_radius;
        if (b2DistanceSquared(sweep.c0, sweep.c) <= kSafeShare * kSafeShare * r * r) continue;
        struct NearPath : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            bool ReportFixture(b2Fixture* f) override {
                const b2Body* b = f->GetBody();
                const bool still = b->GetType() == b2_staticBody ||
                                   (b->GetType() == b2_kinematicBody &&
                                    b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0.0f);
                if (!f->IsSensor() && still) out->push_back(f);
                return true;
            }
        } query;
        nearPath_.clear();
        query.out = &nearPath_;
        const b2Vec2 pad(r + b2_polygonRadius, r + b2_polygonRadius);
        b2AABB box;
        box.lowerBound = b2Min(sweep.c0, sweep.c) - pad;
        box.upperBound = b2Max(sweep.c0, sweep.c) + pad;
        b2world_->QueryAABB(&query, box);
        b2Fixture* own = b->GetFixtureList();
        while (own->IsSensor()) own = own->GetNext();
        float first = 1.0f;
        for (b2Fixture* f : nearPath_) {
            if (!recorder_->ShouldCollide(own, f)) continue;
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                first = std::min(first, FirstTouch(circle, sweep, f, i));
        }
        if (first >= 1.0f) continue;
        b2Transform at;
        sweep.GetTransform(&at, first);
        b->SetTransform(at.p, sweep.a0 + first * (sweep.a - sweep.a0));
        ++stoppedShort_;
    }
    pushed_.clear();
}

void PhysicsWorld2D::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* b = rb->body_;
        if (!b || b->GetType() == b2_staticBody) continue;
        if (rb->moving_) {
            b->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
            rb->moving_ = false;
        }
        Vector2 p = FromB2(b->GetPosition());
        float angle = b->GetAngle();
        bool moved = p != rb->lastPosition_;
        bool turned = angle != rb->lastAngle_;
        if (!moved && !turned) continue;
        Transform* t = rb->transform;
        // Turn by the change only, so a tilt about x or y that the object was authored with stays.
        if (moved && turned)
            t->SetPositionAndRotation(
                Vector3(p, rb->z_), glm::angleAxis(angle - rb->lastAngle_, Vector3(0, 0, 1)) * t->rotation());
        else if (moved)
            t->SetPosition(Vector3(p, rb->z_));
        else
            t->SetRotation(glm::angleAxis(angle - rb->lastAngle_, Vector3(0, 0, 1)) * t->rotation());
        rb->lastPosition_ = p;
        rb->lastAngle_ = angle;
        rb->syncedVersion_ = t->version();
        for (Collider2D* c : rb->colliders_) c->syncedVersion_ = c->transform->version();
    }
}

// ---- contacts ----

void PhysicsWorld2D::DispatchContacts() {
    std::vector<ContactEvent>& begins = recorder_->begins;
    // Begins before ends: a pair whose old contact ended just as a new one began (a guy rolling
    // from one triangle of the field onto the next) never dropped to zero, so it does not re-enter.
    for (ContactEvent& e : begins) e.fire = pairs_->Add(ContactPairTable::Key(e.a, e.b));
    for (uint64_t key : recorder_->ends) pairs_->Remove(key);
    recorder_->ends.clear();  // ends caused by the callbacks below belong to the next tally
    for (size_t i = 0; i < begins.size(); ++i)
        if (begins[i].fire) Deliver(ContactEvent(begins[i]));
    begins.clear();
}

void PhysicsWorld2D::Deliver(const ContactEvent& e) {
    for (int side = 0; side < 2; ++side) {
        uint32_t self = side == 0 ? e.a : e.b;
        uint32_t other = side == 0 ? e.b : e.a;
        // The collider's object, then its rigidbody's object when that is another one.
        for (int target = 0; target < 2; ++target) {
            for (size_t i = 0;; ++i) {
                // Any callback may have disabled, pooled or freed either side: look both up again.
                Collider2D* me = Live(self);
                Collider2D* them = Live(other);
                if (!me || !them) return;
                GameObject* go = me->gameObject;
                if (target == 1) {
                    if (!me->rb_ || me->rb_->gameObject == go) break;
                    go = me->rb_->gameObject;
                }
                if (i >= go->components().size()) break;
                Component* comp = go->components()[i].get();
                if (!comp->isActiveAndEnabled()) continue;
                if (e.trigger) {
                    comp->OnTriggerEnter2D(them);
                } else {
                    Collision2D col;
                    col.collider = them;
                    col.otherCollider = me;
                    col.gameObject = them->gameObject;
                    col.rigidbody = them->rb_;
                    col.transform = them->transform;
                    col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                    col.point = e.point;
                    comp->OnCollisionEnter2D(col);
                }
            }
        }
    }
}

}  // namespace burrow
