/*
 * Connects the overlay to the engine in two separate steps: one makes the component types known to
 * the TypeRegistry, the other puts the single UISystem instance among a world's subsystems.
 */
#include "engine/ui/UIModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace burrow {

void RegisterUIComponents() {
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<MeshImage>("MeshImage");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
}

void RegisterUISubsystem(World& world) {
    // Removing first keeps a repeated call from leaving the same instance in the world twice,
    // which would build and submit the overlay twice.
    world.RemoveSubsystem(&UISystem::Instance());
    world.AddSubsystem(&UISystem::Instance());
}

}  // namespace burrow
