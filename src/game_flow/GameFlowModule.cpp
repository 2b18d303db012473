/*
 * Registers the level-flow components with the type registry, each under its class name and with a
 * number that orders it against other types.
 */
#include "game_flow/GameFlowModule.h"

#include "engine/core/TypeRegistry.h"
#include "game_flow/BossSkins.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/ColorAreaManager.h"
#include "game_flow/EntitiesSkins.h"
#include "game_flow/EnvironmentThemes.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/GameBiomesManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/GrassTheme.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/LoadingHandler.h"
#include "game_flow/ObjectTheme.h"
#include "game_flow/ProgressProp.h"
#include "game_flow/SectionPart.h"
#include "game_flow/UIManager.h"
#include "game_flow/ViewportHandler.h"

namespace burrow {

void RegisterGameFlowComponents() {
    // The lower number puts GameManager ahead of the types below, so its queues are run before
    // those components take their turn in a frame.
    TypeRegistry::Register<GameManager>("GameManager", 100);
    TypeRegistry::Register<LevelGenerator>("LevelGenerator", 200);
    TypeRegistry::Register<SectionPart>("SectionPart", 200);
    TypeRegistry::Register<LoadingHandler>("LoadingHandler", 200);
    // EnvironmentThemes and EntitiesSkins both ask this type for the biome. Without an instance
    // the first changes nothing and the second falls back to index 0.
    TypeRegistry::Register<GameBiomesManager>("GameBiomesManager", 200);
    TypeRegistry::Register<ObjectTheme>("ObjectTheme", 200);
    TypeRegistry::Register<EnvironmentThemes>("EnvironmentThemes", 200);
    TypeRegistry::Register<GrassTheme>("GrassTheme", 200);
    TypeRegistry::Register<BossSkins>("BossSkins", 200);
    TypeRegistry::Register<EntitiesSkins>("EntitiesSkins", 200);
    TypeRegistry::Register<ColorAreaManager>("ColorAreaManager", 200);
    TypeRegistry::Register<CameraManagement>("CameraManagement", 200);
    TypeRegistry::Register<ViewportHandler>("ViewportHandler", 200);
    TypeRegistry::Register<UIManager>("UIManager", 200);
    TypeRegistry::Register<ProgressProp>("ProgressProp", 200);
    // The shared 200 states no order among these types, so none should count on another having run
    // first.
    TypeRegistry::Register<FinalGuysNumberUI>("FinalGuysNumberUI", 200);
}

}  // namespace burrow
