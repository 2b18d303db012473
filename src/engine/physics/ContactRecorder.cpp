/*
 * Turns Box2D's contact callbacks into plain records of handles and values, so nothing kept here
 * points at a fixture that may be destroyed later. Begins carry contact data for solid pairs,
 * while ends need just the pair's key.
 */
#include "engine/physics/ContactRecorder.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "engine/core/Project.h"
#include "engine/physics/ContactPairTable.h"

namespace burrow {

namespace {
uint32_t HandleOf(b2Fixture* f) { return static_cast<uint32_t>(f->GetUserData().pointer); }
}  // namespace

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ContactEvent e;
    e.a = HandleOf(fa);
    e.b = HandleOf(fb);
    // Zero is the handle of no registered collider, and also the table's empty key.
    if (e.a == 0 || e.b == 0) return;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    if (!e.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int n = contact->GetManifold()->pointCount;
        b2Vec2 p(0.0f, 0.0f);
        for (int i = 0; i < n; ++i) p += wm.points[i];
        // Averages the contact points: (1, 0) and (3, 0) give (2, 0).
        if (n > 0) p *= 1.0f / static_cast<float>(n);
        // Box2D calls this before its solver runs, so these are still the velocities before
        // impact.
        b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                     fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        e.point = Vector2(p.x, p.y);
        e.relativeVelocity = Vector2(rel.x, rel.y);
    }
    begins.push_back(e);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    uint32_t a = HandleOf(contact->GetFixtureA()), b = HandleOf(contact->GetFixtureB());
    // The key ignores order, so it matches whichever fixture Box2D lists first.
    if (a != 0 && b != 0) ends.push_back(ContactPairTable::Key(a, b));
}

bool ContactRecorder::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Replaces Box2D's default filter, so mask bits and group index have no say.
    return Project::LayersCollide(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
}

}  // namespace burrow
