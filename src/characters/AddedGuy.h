// An idle guy standing in a section: hops in place at random intervals and watches a small circle
// around itself. The first crowd guy inside it converts the whole group: every idle guy becomes a
// new crowd guy at its position and is hidden.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace burrow {

class AddedGroup;
class Collider2D;
class GuyController;
class TweenAnimation;

class AddedGuy : public Component {
public:
    LayerMask guysLayer;          // layers of crowd guys
    float detectRaduis = 0.3f;    // radius of the watched circle
    float maxJumpDuration = 5.0f;  // longest pause between hops, seconds
    float minJumpDuration = 2.0f;
    float checkRate = 0.05f;       // seconds between watches
    TweenAnimation* JumpAnimation = nullptr;  // one hop
    AddedGroup* relatedAddedGroup = nullptr;  // the enclosing group when not authored
    bool isDestroyed = false;
    std::array<Collider2D*, 1> Colliders{};
    bool isDetected = false;
    float checkTime = 0.0f;
    float currentAnimationDelay = 0.0f;
    float animationTime = 0.0f;

    // Converts this idle guy for the crowd of `guy`, then the rest of its group.
    void ChangeGuy(GuyController* guy);

    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
