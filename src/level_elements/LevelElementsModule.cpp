/*
 * Registers level element components with TypeRegistry, each under a string equal to its class
 * name. The whole job is one function, which has to run before anything looks these types up by
 * name. The folder is not covered in full: Key, FinalStep, GearStep and GearHandler do not appear
 * in the list.
 */
#include "level_elements/LevelElementsModule.h"

#include "engine/core/TypeRegistry.h"
#include "level_elements/BlockPush.h"
#include "level_elements/CubeBlock.h"
#include "level_elements/ExitHole.h"
#include "level_elements/FinalBonus.h"
#include "level_elements/FinalSector.h"
#include "level_elements/HarmfullCollider.h"
#include "level_elements/Hole.h"
#include "level_elements/MinusCircle.h"
#include "level_elements/MovingObstecles.h"
#include "level_elements/Multiplicator.h"
#include "level_elements/Obstacle.h"
#include "level_elements/PushElevation.h"
#include "level_elements/RotatingObstecles.h"
#include "level_elements/SenseSpikes.h"
#include "level_elements/WallBlock.h"

namespace burrow {

void RegisterLevelElementsComponents() {
    TypeRegistry::Register<FinalSector>("FinalSector", 0);
    TypeRegistry::Register<PushElevation>("PushElevation", 0);
    TypeRegistry::Register<FinalBonus>("FinalBonus", 0);

    // A new component needs both its header above and a line here, because Register is a template
    // that needs the concrete type.
    TypeRegistry::Register<Obstacle>("Obstacle", 0);
    TypeRegistry::Register<Multiplicator>("Multiplicator", 0);
    TypeRegistry::Register<MinusCircle>("MinusCircle", 0);
    TypeRegistry::Register<Hole>("Hole", 0);
    TypeRegistry::Register<ExitHole>("ExitHole", 0);
    TypeRegistry::Register<WallBlock>("WallBlock", 0);
    TypeRegistry::Register<BlockPush>("BlockPush", 0);
    TypeRegistry::Register<CubeBlock>("CubeBlock", 0);
    TypeRegistry::Register<HarmfullCollider>("HarmfullCollider", 0);
    TypeRegistry::Register<SenseSpikes>("SenseSpikes", 0);
    // The string is independent of the C++ name: renaming the class leaves it unchanged, while
    // editing the string changes the name the registry knows.
    TypeRegistry::Register<MovingObstecles>("MovingObstecles", 0);
    TypeRegistry::Register<RotatingObstecles>("RotatingObstecles", 0);
}

}  // namespace burrow
