#include "game_flow/EnvironmentThemes.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game_flow/GameBiomesManager.h"

namespace burrow {

void EnvironmentThemes::DoInstantiate() {
    if (!GameBiomesManager::Instance) return;
    GameBiomesManager::Instance->GetBiomeThemeIndex(layer, [this](int index) { UpdateEnvironment(index); });
}

void EnvironmentThemes::UpdateEnvironment(int index) {
    if (EnvVariation.empty()) return;
    int n = static_cast<int>(EnvVariation.size());
    int pick = index < n ? index : defaultIndex;
    if (pick < 0 || pick >= n) {
        // A biome or default index outside the group: leave the group as it is and say so.
        Debug::LogError("EnvironmentThemes \"" + gameObject->name + "\": variation " + std::to_string(pick) +
                        " is outside its " + std::to_string(n) + " objects");
        return;
    }
    for (GameObject* go : EnvVariation)
        if (go) go->SetActive(false);
    if (GameObject* shown = EnvVariation[static_cast<size_t>(pick)]) shown->SetActive(true);
}

void EnvironmentThemes::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("layer", layer, Range::NonNegative());
    r("EnvVariation", EnvVariation);
    // An index into the variations just read; a group of none shows nothing either way.
    r("defaultIndex", defaultIndex, EnvVariation.empty() ? Range::NonNegative() : Range::IndexOf(EnvVariation.size()));
}

}  // namespace burrow
