/*
 * Keeps the boss's OnWall subscribed to the event while enabled; `bound_` remembers the subscribed
 * boss, so changing `boss` meanwhile still unsubscribes the right one.
 */
#include "characters/BossEventTrigger.h"

#include "characters/Boss.h"
#include "engine/core/Reflect.h"

namespace burrow {

void BossEventTrigger::OnEnable() {
    if (!boss) return;
    bound_ = boss;
    TriggerEvent.Add(bound_, &Boss::OnWall);
}

void BossEventTrigger::OnDisable() {
    if (bound_) TriggerEvent.Remove(bound_, &Boss::OnWall);
    bound_ = nullptr;
}

void BossEventTrigger::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("boss", boss);
}

}  // namespace burrow
