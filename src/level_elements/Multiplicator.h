// The multiplier gate ("x" N): every guy that passes spawns N more beside it, about 0.2 s after it
// entered, once per gate. Copies born at a gate never multiply at that gate again.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "level_elements/DublicateEnitie.h"
#include "level_elements/Obstacle.h"

namespace burrow {

class Collider2D;
class GuyController;
class ParticleSystem;
class TextLabel;

class Multiplicator : public Obstacle {
public:
    bool isActivated = false;
    // Identity of the gate; guys remember the ids of the gates that duplicated them.
    int id = 0;
    std::string v_BallTag = "Guy";
    float dublicateRate = 0.2f;
    int Count = 2;
    TextLabel* mul_Count_Text = nullptr;
    ParticleSystem* dublicate_vfx = nullptr;
    Collider2D* _collider2D = nullptr;
    Vector3 orgScale{1.0f};
    std::vector<DublicateEnitie> dublicateGuys;
    bool isComponentInitiated = false;

    Multiplicator();

    using Obstacle::getActualDifThreshold;
    float getActualDifThreshold(float& total) override;

    void SetCount(int _count);
    void InitiateComponent();
    void Activate();
    void Deactivate();
    void ForceActivate();
    void ForceDeactivate();
    void doDublicate(GuyController* sender);
    void isDublicated();
    void ReInstantiteVisual() {}
    // Visits every pending record once: drops the gone, duplicates the ripe, ages the rest.
    void DublicateUpdate();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void Reflect(Reflector& r) override;

private:
    // Gate ids are never reused within a run, so a pooled guy's memory of old gates never
    // matches a gate of a later level.
    static int nextId_;
};

}  // namespace burrow
