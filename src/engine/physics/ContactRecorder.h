// ContactRecorder: Box2D's contact listener and filter. During a step it only writes down what
// began and ended, by collider handle; the world dispatches the callbacks once Box2D is unlocked,
// so game code never runs while bodies cannot be created or destroyed.
// Module-internal: only physics .cpp files include it.
#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace burrow {

struct ContactEvent {
    uint32_t a = 0, b = 0;  // collider handles
    bool trigger = false;
    bool fire = false;      // first touch of this collider pair; set when the step is tallied
    Vector2 point{0, 0};
    Vector2 relativeVelocity{0, 0};  // b's velocity minus a's at the point, before the solve
};

class ContactRecorder : public b2ContactListener, public b2ContactFilter {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // Fixtures carry their object's layer in categoryBits; the project's matrix decides.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    std::vector<ContactEvent> begins;
    std::vector<uint64_t> ends;  // ContactPairTable keys
};

}  // namespace burrow
