// The cube block: every guy that touches it dies, the label counts down the guys it still needs,
// its visual rises as it fills, and at 0 it bursts, vanishes and pays 50 coins, once.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace burrow {

class Collider2D;
class Entitie;
class GameObject;
class ParticleSystem;
class TextLabel;

class CubeBlock : public Component {
public:
    int DoorCount = 10;
    int MovingPerCount = 1;  // authored, unused
    float MovingLength = 5.0f;
    TextLabel* countText = nullptr;
    std::string v_HitTag = "GoodGuy";
    bool withSound = true;
    // Contacts come from trigger entries when set, from collisions otherwise.
    bool isTrigger = false;
    Collider2D* _collider2D = nullptr;
    GameObject* WallGfx = nullptr;
    Transform* Pivot = nullptr;
    ParticleSystem* ExplosionEffect = nullptr;
    // Guys still needed.
    int _EnterdCrowdCount = 0;
    bool isDestroyed = false;

    void setCount();
    void PivotUpdate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Reflect(Reflector& r) override;

private:
    void Absorb(Collider2D* other);
    void Burst();
};

}  // namespace burrow
