// A coin lying in the course: the first guy that touches it collects it into the level's coins,
// flying from where it lay to the wallet.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace burrow {

class ParticleSystem;

class Coin : public Component {
public:
    std::string v_playerTag = "GoodGuy";  // tag of the collider that collects it
    int amount = 1;                       // coins awarded, before the wallet's multiplier
    ParticleSystem* effect = nullptr;     // played where the coin was

    bool collected() const { return collected_; }

    void OnTriggerEnter2D(Collider2D* other) override;
    void Reflect(Reflector& r) override;

private:
    bool collected_ = false;
};

// Detaches a pickup's effect, so it plays on where the pickup was after the pickup is hidden. It
// stays with the pickup's parent (the section part) rather than at the root, so it goes away
// with the section instead of piling up across levels.
void PlayDetached(ParticleSystem* effect, Transform* pickup);

}  // namespace burrow
