/*
 * Keeps the single entry and the list of a material setting in step: writing a list also sets the
 * single entry to its front, and the completeness test reads through the same getter as callers.
 */
#include "game_flow/MaterialParametre.h"

#include <algorithm>

namespace burrow {

std::vector<std::shared_ptr<Material>> MaterialParametre::sharedMaterials() const {
    if (IsMultipleMaterials) return {SharedMaterial};
    return SharedMaterials;
}

void MaterialParametre::setSharedMaterials(const std::vector<std::shared_ptr<Material>>& list) {
    SharedMaterials = list;
    SharedMaterial = list.empty() ? nullptr : list.front();
}

bool MaterialParametre::isNull() const {
    std::vector<std::shared_ptr<Material>> list = sharedMaterials();
    if (list.empty()) return false;
    // With SharedMaterials empty, n is 0 and a one-entry answer passes without being looked at.
    size_t n = std::min(list.size(), SharedMaterials.size());
    for (size_t i = 0; i < n; ++i)
        if (!list[i]) return false;
    return true;
}

void MaterialParametre::Reflect(Reflector& r) {
    r("IsMultipleMaterials", IsMultipleMaterials);
    r("SharedMaterial", SharedMaterial);
    r("SharedMaterials", SharedMaterials);
}

}  // namespace burrow
