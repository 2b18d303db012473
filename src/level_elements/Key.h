// A key lying in the course: the first guy that touches it adds one key to the keys kept between
// levels (nothing when three are held; it is still collected).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace burrow {

class ParticleSystem;

class Key : public Component {
public:
    std::string v_playerTag = "GoodGuy";  // tag of the collider that collects it
    ParticleSystem* effect = nullptr;     // played where the key was

    bool collected() const { return collected_; }

    void OnTriggerEnter2D(Collider2D* other) override;
    void Reflect(Reflector& r) override;

private:
    bool collected_ = false;
};

}  // namespace burrow
