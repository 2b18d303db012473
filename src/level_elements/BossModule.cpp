/*
 * Ties the component types of the boss fight, the final areas and the bonus gear to the string
 * names and numbers under which the type registry holds them. RegisterBossComponents makes one
 * call per type and keeps no state of its own.
 */
#include "level_elements/BossModule.h"

#include "characters/AnimationEventActivate.h"
#include "characters/Boss.h"
#include "characters/BossEventTrigger.h"
#include "characters/BossRig.h"
#include "engine/core/TypeRegistry.h"
#include "level_elements/BonusStep.h"
#include "level_elements/Explosion.h"
#include "level_elements/FinalBonus.h"
#include "level_elements/FinalBonusStep.h"
#include "level_elements/FinalSector.h"
#include "level_elements/FinalStep.h"
#include "level_elements/GearHandler.h"
#include "level_elements/GearStep.h"
#include "level_elements/PushElevation.h"
#include "level_elements/WallBonus.h"

namespace burrow {

// A type's header has to be included above before it can be named as a template argument here.
// Each string equals its class name.
void RegisterBossComponents() {
    // The boss is a character; the final areas are level elements.
    TypeRegistry::Register<Boss>("Boss", 200);
    TypeRegistry::Register<BossEventTrigger>("BossEventTrigger", 200);
    TypeRegistry::Register<AnimationEventActivate>("AnimationEventActivate", 200);
    TypeRegistry::Register<BossRig>("BossRig", 200);
    TypeRegistry::Register<BossWallRig>("BossWallRig", 200);
    TypeRegistry::Register<FinalSector>("FinalSector", 0);
    TypeRegistry::Register<PushElevation>("PushElevation", 0);
    TypeRegistry::Register<FinalBonus>("FinalBonus", 0);
    TypeRegistry::Register<FinalBonusStep>("FinalBonusStep", 0);
    TypeRegistry::Register<BonusStep>("BonusStep", 0);
    TypeRegistry::Register<WallBonus>("WallBonus", 0);
    TypeRegistry::Register<FinalStep>("FinalStep", 0);
    TypeRegistry::Register<Explosion>("Explosion", 0);
    // The gear pair carries 200 like the boss's types, although its headers lie with the level
    // elements.
    TypeRegistry::Register<GearHandler>("GearHandler", 200);
    TypeRegistry::Register<GearStep>("GearStep", 200);
}

}  // namespace burrow
