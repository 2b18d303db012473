// A biome's material for one themed layer: a single material or a list of them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace burrow {

struct MaterialParametre {
    bool IsMultipleMaterials = false;  // selects what sharedMaterials() answers (see below)
    std::shared_ptr<Material> SharedMaterial;
    std::vector<std::shared_ptr<Material>> SharedMaterials;

    // { SharedMaterial } when IsMultipleMaterials, otherwise SharedMaterials.
    std::vector<std::shared_ptr<Material>> sharedMaterials() const;
    // Stores the list, and its first entry (or none) as SharedMaterial.
    void setSharedMaterials(const std::vector<std::shared_ptr<Material>>& list);
    // True for a complete set: sharedMaterials() is not empty and none of its entries below the
    // length of SharedMaterials is missing. The theming relies on exactly this.
    bool isNull() const;

    void Reflect(Reflector& r);
};

}  // namespace burrow
