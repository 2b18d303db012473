// An obstacle that turns about its own forward axis. The first guy that bumps into it freezes it
// for good, and it changes its look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class Material;
class MeshRenderer;
class TweenAnimation;

class RotatingObstecles : public Component {
public:
    std::string v_GuyTag = "GoodGuy";
    float RotateSpeed = 2.0f;  // degrees per second
    TweenAnimation* tweenAnimation = nullptr;
    std::shared_ptr<Material> untractableMat;
    std::vector<MeshRenderer*> wallRenderer;
    bool iStopped = false;

    void Stop();

    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
