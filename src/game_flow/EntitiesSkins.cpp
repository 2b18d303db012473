/*
 * Picks a mesh by the current biome index on each enable, falling back to a default taken from the
 * renderer itself.
 */
#include "game_flow/EntitiesSkins.h"

#include "engine/core/Reflect.h"
#include "engine/render/MeshFilter.h"
#include "game_flow/GameBiomesManager.h"

namespace burrow {

void EntitiesSkins::Awake() {
    if (!skinnedMeshRenderer || !defaultMesh) ReInstantiate();
}

void EntitiesSkins::ReInstantiate() {
    if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<MeshFilter>();
    // Taken only while defaultMesh is unset, so a later call cannot record a swapped biome mesh as
    // the default.
    if (skinnedMeshRenderer && !defaultMesh) defaultMesh = skinnedMeshRenderer->sharedMesh();
}

std::shared_ptr<Mesh> EntitiesSkins::MeshFor(int i) const {
    int n = static_cast<int>(SkinsMesh.size());
    // With three meshes, index 3 or -1 gives the default, and so does an empty slot.
    if (i < 0 || i >= n) return defaultMesh;
    return SkinsMesh[static_cast<size_t>(i)] ? SkinsMesh[static_cast<size_t>(i)] : defaultMesh;
}

void EntitiesSkins::OnEnable() {
    if (SkinsMesh.empty() || !skinnedMeshRenderer) return;
    std::shared_ptr<Mesh> m = MeshFor(GameBiomesManager::GetIndex());
    if (m && m != skinnedMeshRenderer->sharedMesh()) skinnedMeshRenderer->SetMesh(m);
}

void EntitiesSkins::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("defaultMesh", defaultMesh);
    r("SkinsMesh", SkinsMesh);
    r("skinnedMeshRenderer", skinnedMeshRenderer);
}

}  // namespace burrow
