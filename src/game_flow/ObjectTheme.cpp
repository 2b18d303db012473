/*
 * Remembers a renderer's own material as the default, then asks the biome manager for the material
 * of this object's layer and sets one of the two on the renderer. The capture has to come before
 * theming, which does nothing without a renderer.
 */
#include "game_flow/ObjectTheme.h"

#include "engine/core/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "game_flow/GameBiomesManager.h"

namespace burrow {

void ObjectTheme::Awake() {
    // Authored templates need not repeat what the renderer already says.
    if (!meshRenderer || !defaultMaterialParametre.SharedMaterial) ReInstantiate();
}

void ObjectTheme::ReInstantiate() {
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
    // A default already held is kept, so calling this again after theming does not record the
    // biome's material as the default.
    if (meshRenderer && !defaultMaterialParametre.SharedMaterial)
        defaultMaterialParametre.setSharedMaterials(meshRenderer->sharedMaterials());
}

void ObjectTheme::DoInstantiate() {
    if (Ignore || !GameBiomesManager::Instance) return;
    GameBiomesManager::Instance->GetBiomeTheme(layer, [this](const MaterialParametre& m) { UpdateMaterial(m); });
}

void ObjectTheme::UpdateMaterial(const MaterialParametre& m) {
    if (!meshRenderer) return;
    meshRenderer->SetSharedMaterial(m.isNull() ? defaultMaterialParametre.SharedMaterial : m.SharedMaterial);
}

void ObjectTheme::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("layer", layer);
    r("Ignore", Ignore);
    r("defaultMaterialParametre", defaultMaterialParametre);
    r("meshRenderer", meshRenderer);
}

}  // namespace burrow
