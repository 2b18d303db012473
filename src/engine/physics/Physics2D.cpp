/*
 * Answers overlap and ray queries by handing Box2D a callback that turns each reported fixture
 * back into a collider and writes it into the caller's buffer. Overlap calls build a shape in
 * world coordinates and go through RunOverlap; ray calls go through RayQuery and end with a sort
 * by fraction. Valid queries reach the world through Ready, which attaches colliders waiting in
 * its lists, and give nothing when no world exists. Transforms moved since the last sync are not
 * picked up here: FixedStep or SyncTransforms must copy them in first.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace burrow {

bool Physics2D::raycastsHitTriggers = true;

namespace {
// A layer outside 0 to 31 matches no mask, not even ~0u; the range test also keeps the shift
// defined. Mask 0b100 accepts layer 2 alone.
bool InMask(const Collider2D* c, uint32_t mask) {
    int layer = c->gameObject->layer;
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

uint32_t HandleOf(b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); }

// The physics world, flushed so colliders enabled since the last step are seen.
PhysicsWorld2D* Ready() {
    PhysicsWorld2D* p = PhysicsWorld2D::Instance();
    if (p) p->Flush();
    return p;
}

class OverlapQuery : public b2QueryCallback {
public:
    OverlapQuery(const PhysicsWorld2D* p, const b2Shape* s, const b2Transform& xf, uint32_t mask, Collider2D** out,
                 int cap)
        : physics_(p), shape_(s), xf_(xf), mask_(mask), out_(out), cap_(cap) {}

    // Returning true carries on the broad-phase walk and false ends it. The walk reports
    // candidates by bounding box, so the exact shape test decides, after the cheaper mask and
    // duplicate checks.
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = physics_->ColliderFromHandle(HandleOf(f));
        if (!c || !InMask(c, mask_)) return true;
        for (int i = 0; i < count; ++i)
            if (out_[i] == c) return true;
        if (!b2TestOverlap(shape_, 0, f->GetShape(), 0, xf_, f->GetBody()->GetTransform())) return true;
        out_[count++] = c;
        // A full buffer ends the query, which keeps count within cap_. Which colliders fill it
        // follows the tree's order, not their distance.
        return count < cap_;
    }
    int count = 0;

private:
    const PhysicsWorld2D* physics_;
    const b2Shape* shape_;
    b2Transform xf_;
    uint32_t mask_;
    Collider2D** out_;
    int cap_;
};

int RunOverlap(const b2Shape& shape, uint32_t mask, Collider2D** buffer, int bufferLength) {
    PhysicsWorld2D* p = Ready();
    if (!p || !buffer || bufferLength <= 0) return 0;
    // The shape already holds world coordinates, so its own transform is the identity.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    OverlapQuery q(p, &shape, identity, mask, buffer, bufferLength);
    p->native()->QueryAABB(&q, box);
    return q.count;
}

class RayQuery : public b2RayCastCallback {
public:
    RayQuery(const PhysicsWorld2D* p, uint32_t mask, float length, RaycastHit2D* out, int cap)
        : physics_(p), mask_(mask), length_(length), out_(out), cap_(cap) {}

    // Box2D reports fixtures in no distance order. Returning -1 ignores this one, a fraction clips
    // the ray there, and 1 goes on at full length.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = physics_->ColliderFromHandle(HandleOf(f));
        if (!c || !InMask(c, mask_) || (f->IsSensor() && !Physics2D::raycastsHitTriggers)) return -1.0f;
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = Vector2(point.x, point.y);
        hit.normal = Vector2(normal.x, normal.y);
        hit.fraction = fraction;
        hit.distance = fraction * length_;
        hit.transform = c->transform;
        // One hit per collider, its nearest; when full, a nearer hit replaces the farthest.
        int slot = -1;
        for (int i = 0; i < count; ++i)
            if (out_[i].collider == c) {
                slot = i;
                break;
            }
        if (slot < 0 && count < cap_) {
            slot = count++;
            // A real fraction never exceeds 1, so 2 makes the comparison below fill the new slot.
            // With two slots holding 0.7 and 0.3, a hit at 0.5 overwrites the 0.7 and one at 0.8
            // is dropped.
            out_[slot].fraction = 2.0f;
        } else if (slot < 0) {
            slot = 0;
            for (int i = 1; i < count; ++i)
                if (out_[i].fraction > out_[slot].fraction) slot = i;
        }
        if (fraction < out_[slot].fraction) out_[slot] = hit;
        // With room for a single hit, clipping the ray finds the nearest at the least cost.
        return cap_ == 1 ? fraction : 1.0f;
    }
    int count = 0;

private:
    const PhysicsWorld2D* physics_;
    uint32_t mask_;
    float length_;
    RaycastHit2D* out_;
    int cap_;
};
}  // namespace

int Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask, Collider2D** buffer,
                             int bufferLength) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(radius) || radius < 0.0f) return 0;
    b2CircleShape circle;
    circle.m_p = b2Vec2(point.x, point.y);
    circle.m_radius = radius;
    return RunOverlap(circle, layerMask, buffer, bufferLength);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask) {
    Collider2D* found = nullptr;
    // Capacity one ends the query at its first match, which need not be the nearest collider.
    return OverlapCircle(point, radius, layerMask, &found, 1) ? found : nullptr;
}

int Physics2D::OverlapBox(Vector2 point, Vector2 size, float angleDegrees, uint32_t layerMask, Collider2D** buffer,
                          int bufferLength) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(angleDegrees))
        return 0;
    // SetAsBox fills normals and centroid directly, so no size can make it assert.
    float hx = std::max(std::abs(size.x) * 0.5f, 0.5f * b2_linearSlop);
    float hy = std::max(std::abs(size.y) * 0.5f, 0.5f * b2_linearSlop);
    b2PolygonShape box;
    box.SetAsBox(hx, hy, b2Vec2(point.x, point.y), angleDegrees * Mathf::Deg2Rad);
    // Drops the polygon skin from the query box, so only the other shape's radius widens the test.
    box.m_radius = 0.0f;
    return RunOverlap(box, layerMask, buffer, bufferLength);
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angleDegrees, uint32_t layerMask) {
    Collider2D* found = nullptr;
    return OverlapBox(point, size, angleDegrees, layerMask, &found, 1) ? found : nullptr;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, RaycastHit2D* buffer,
                       int bufferLength) {
    float len = glm::length(direction);
    // The form !(distance > 0) refuses NaN as well; infinity passes and is cut below.
    if (!buffer || bufferLength <= 0 || !std::isfinite(len) || len < 1e-9f || !(distance > 0.0f) ||
        !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return 0;
    // Cut before the query is built, since hit distances are the fraction times this length: 0.2
    // of a 50 unit ray is 10.
    distance = std::min(distance, kMaxRayDistance);
    PhysicsWorld2D* p = Ready();
    if (!p) return 0;
    Vector2 end = origin + direction / len * distance;
    RayQuery q(p, layerMask, distance, buffer, bufferLength);
    p->native()->RayCast(&q, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    // Insertion sort: the buffer is short and nearly in order already.
    if (bufferLength > 1)
        for (int i = 1; i < q.count; ++i)
            for (int j = i; j > 0 && buffer[j].fraction < buffer[j - 1].fraction; --j)
                std::swap(buffer[j], buffer[j - 1]);
    return q.count;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    return Raycast(origin, direction, distance, layerMask, &hit, 1) ? hit : RaycastHit2D{};
}

}  // namespace burrow
