// A character's mesh by biome, chosen whenever the character is enabled (pooled characters thus
// follow the biome of the level they join).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace burrow {

class MeshFilter;

class EntitiesSkins : public Component {
public:
    std::shared_ptr<Mesh> defaultMesh;
    std::vector<std::shared_ptr<Mesh>> SkinsMesh;  // one per biome
    MeshFilter* skinnedMeshRenderer = nullptr;

    // Captures the renderer and its current mesh as the default.
    void ReInstantiate();
    // The mesh for biome `biomeIndex`.
    std::shared_ptr<Mesh> MeshFor(int biomeIndex) const;

    void Awake() override;
    void OnEnable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
