/*
 * Writes the sector's multiplier into its label as bare digits; Start does this once, so later
 * changes to bonus need another UpdateBonusText call.
 */
#include "level_elements/GearStep.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace burrow {

void GearStep::UpdateBonusText() {
    if (bonus_Text) bonus_Text->SetText(std::to_string(bonus));
}

void GearStep::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("bonus", bonus);
    r("bonus_Text", bonus_Text);
    r("WallTag", WallTag);
}

}  // namespace burrow
