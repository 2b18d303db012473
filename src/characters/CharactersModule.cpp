#include "characters/CharactersModule.h"

#include "characters/AddedGroup.h"
#include "characters/AddedGuy.h"
#include "characters/AnimationArmPart.h"
#include "characters/AnimationHipsPart.h"
#include "characters/AnimationPart.h"
#include "characters/BloodSplate.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyAnimation.h"
#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/TypeRegistry.h"

namespace burrow {

void RegisterCharactersComponents() {
    TypeRegistry::Register<GuyController>("GuyController", -500);
    TypeRegistry::Register<GuyCrowd>("GuyCrowd", -400);
    TypeRegistry::Register<EnemeyController>("EnemeyController", -300);
    TypeRegistry::Register<EnemeyCrowd>("EnemeyCrowd", -200);
    // Idle guys stand in the course like its elements; a group starts before the guys below it.
    TypeRegistry::Register<AddedGroup>("AddedGroup", 0);
    TypeRegistry::Register<AddedGuy>("AddedGuy", 0);
    // The rig follows the controllers' flags of the same frame.
    TypeRegistry::Register<GuyAnimation>("GuyAnimation", 200);
    TypeRegistry::Register<AnimationPart>("AnimationPart", 200);
    TypeRegistry::Register<AnimationArmPart>("AnimationArmPart", 200);
    TypeRegistry::Register<AnimationHipsPart>("AnimationHipsPart", 200);
    TypeRegistry::Register<BloodSplate>("BloodSplate", 200);
}

}  // namespace burrow
