/*
 * Shows the wall's value on its label, then waits for a collider tagged WallTag whose object
 * carries a BossEventTrigger. The first such contact stores the value in GameManager and hands the
 * trigger the pivot, or the wall's own transform when none is set.
 */
#include "level_elements/WallBonus.h"

#include "characters/BossEventTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TextLabel.h"
#include "game_flow/GameManager.h"
#include "level_elements/BonusStep.h"

namespace burrow {

void WallBonus::UpdateBonusText() {
    if (bonus_Text) bonus_Text->SetText(BonusStep::FormatBonus(bonus));
}

void WallBonus::OnTriggerEnter2D(Collider2D* other) {
    if (IsTriggired || !other || !other->gameObject || !other->gameObject->CompareTag(WallTag)) return;
    BossEventTrigger* trigger = other->gameObject->GetComponent<BossEventTrigger>();
    if (!trigger) return;
    if (GameManager::Instance) GameManager::Instance->LevelBonus = bonus;
    // Set only once a BossEventTrigger is found, so a tagged collider without one leaves the wall
    // armed.
    IsTriggired = true;
    trigger->Trigger(Pivot ? Pivot : transform);
}

void WallBonus::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("WallTag", WallTag);
    r("bonus", bonus);
    r("bonus_Text", bonus_Text);
    r("Pivot", Pivot);
}

}  // namespace burrow
