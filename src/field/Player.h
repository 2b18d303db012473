// Turns the player's finger into digging: while the level is in play and a finger is down, a ray
// from the camera through the pointer finds the field point, which goes to the field manager's
// stroke and to the digging grid. A finger-down starts a new stroke and, during the final push,
// counts as a push tap. Also relays the crowd's size to the guy counters.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/Physics.h"

namespace burrow {

class Camera;
class GuyCrowd;
struct Finger;

class Player : public Component {
public:
    static Player* Instance;
    static constexpr float RayDistance = 500.0f;

    GuyCrowd* guyCrowd = nullptr;
    Camera* cam = nullptr;  // the main camera, fetched on first use
    RaycastHit hit;         // last ray result, kept between frames
    bool fingerUp = false;
    Vector3 currentMousePosition{0.0f};

    int guysCount() const;

    void OnFingerDown(Finger* lf);
    void OnFingerUp(Finger* lf);
    void OnGuysCountChanged(int newCount);
    // Screen point (pixels, top-left origin, z ignored) to the field point under it.
    Vector3 getMousePos(Vector3 mousePosition);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
