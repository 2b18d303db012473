/*
 * Connects the tween component type and the shared manager to the engine.
 */
#include "engine/tween/TweenModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"

namespace burrow {

void RegisterTweenComponents() { TypeRegistry::Register<TweenAnimation>("TweenAnimation"); }

void RegisterTweenSubsystem(World& world) {
    // Removing it first keeps a repeated call from listing the manager twice.
    world.RemoveSubsystem(&TweenManager::Instance());
    world.AddSubsystem(&TweenManager::Instance());
}

}  // namespace burrow
