// Sits on the boss's collider: a bonus wall it flies into calls Trigger with the wall's stop
// point, and the event hands it on (the boss template binds it to the boss's OnWall).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace burrow {

class Boss;

class BossEventTrigger : public Component {
public:
    Event<Transform*> TriggerEvent;
    // Authored binding: the boss whose OnWall the event reaches while this trigger is enabled.
    Boss* boss = nullptr;

    void Trigger(Transform* pivot) { TriggerEvent.Invoke(pivot); }

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;

private:
    Boss* bound_ = nullptr;
};

}  // namespace burrow
