// Receives the events of the boss's animations: punch sounds, the camera shake and the end of the
// crash into a bonus wall.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace burrow {

class Boss;

class AnimationEventActivate : public Component {
public:
    Boss* boss = nullptr;
    Event<> ActivateEvent;
    Event<> DeactivateEvent;
    // Authored bindings of the two events: objects shown by Activate and hidden by Deactivate.
    std::vector<GameObject*> activateObjects;

    void Activate();
    void Deactivate();
    void BossHit();
    void BossShake();
    void BossOnWallFinished();

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
