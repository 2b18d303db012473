// An obstacle that slides back and forth along its own up axis, between its base and
// 2 x movingLenght. The first guy that bumps into it freezes it for good where it was hit, and it
// changes its look.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace burrow {

class Material;
class MeshRenderer;
class TweenAnimation;

class MovingObstecles : public Component {
public:
    std::string v_GuyTag = "GoodGuy";
    float movingLenght = 1.0f;
    float MovementSpeed = 2.0f;  // radians of phase per second
    float StartTime = 0.0f;      // phase offset, radians
    TweenAnimation* tweenAnimation = nullptr;
    std::shared_ptr<Material> untractableMat;
    MeshRenderer* wallRenderer = nullptr;
    // The moving part.
    Transform* root = nullptr;
    float time = 0.0f;
    bool iStopped = false;

    // Places root for the current phase.
    void MoveUpdate();
    void Stop();

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
