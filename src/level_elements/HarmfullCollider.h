// A hazard that destroys every character with the hit tag that touches it. It listens to one
// kind of contact only: trigger entries when isTrigger is set, solid collisions otherwise.
#pragma once

#include <string>

#include "level_elements/Obstacle.h"

namespace burrow {

class HarmfullCollider : public Obstacle {
public:
    std::string v_HitTag = "GoodGuy";
    bool withSound = true;
    bool isTrigger = false;

    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Reflect(Reflector& r) override;

private:
    void Hit(Collider2D* other);
};

}  // namespace burrow
