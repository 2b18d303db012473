/*
 * Turns the current level index into one biome and hands that biome's per-layer materials and
 * variation indices to callers through callbacks. Biome files are appended once to the list from
 * the scene, then the chosen biome is unpacked into two maps keyed by layer, which both lookups
 * read. The maps are kept until reset() drops the OnCached flag, so after a level change lookups
 * go on giving the old biome until reset() is called.
 */
#include "game_flow/GameBiomesManager.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game_flow/GameManager.h"

namespace burrow {

GameBiomesManager* GameBiomesManager::Instance = nullptr;

int GameBiomesManager::IndexFor(int levelIndex, int biomeCount) {
    int n = biomeCount > 0 ? biomeCount : 1;
    // With 3 biomes, level 7 gives group 1 and index 1, and level 17 gives group 3 and index 0.
    // Level -5 gives -1, which becomes 2, while levels -4 to -1 truncate to group 0.
    int group = static_cast<int>(std::trunc(levelIndex / 5.0));
    // Debug steps below level 0 reach negative groups; they wrap like the positive ones.
    int i = group % n;
    return i < 0 ? i + n : i;
}

int GameBiomesManager::GetIndex() {
    int count = Instance ? static_cast<int>(Instance->biomes.size()) : 0;
    return IndexFor(GameManager::_levelIndex(), count);
}

void GameBiomesManager::Awake() {
    Instance = this;
    LoadFiles();
}

void GameBiomesManager::OnEnable() { Instance = this; }

void GameBiomesManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Biome GameBiomesManager::LoadBiomeFile(const std::string& assetPath) {
    const Json& j = Assets::LoadJson(assetPath);
    const ReadContext ctx(Assets::FileOf(assetPath), "");
    Biome b;
    FieldCodec<Biome>::Read(j, b, ctx);
    return b;
}

void GameBiomesManager::LoadFiles() {
    if (filesLoaded_) return;
    // Set before the files are read, so a file that fails is reported once and not tried again.
    filesLoaded_ = true;
    for (const std::string& path : biomeFiles) {
        try {
            biomes.push_back(LoadBiomeFile(path));
        } catch (const AssetError& e) {
            // A broken biome file is left out; the others still cycle.
            Debug::LogError(std::string("biomes: ") + e.what());
        }
    }
}

void GameBiomesManager::reset() {
    OnCached = false;
    PreInstantiate();
}

void GameBiomesManager::PreInstantiate() {
    if (OnCached) return;
    LoadFiles();
    if (biomes.empty()) {
        Debug::LogError("GameBiomesManager: no biomes authored; levels keep their authored look");
        return;
    }
    // Stays false when there are no biomes, so a later call tries again.
    OnCached = true;
    themesMaterialsDic.clear();
    themeIndicesDic.clear();
    const Biome& biome = biomes[static_cast<size_t>(IndexFor(GameManager::_levelIndex(), static_cast<int>(biomes.size())))];
    if (Camera* cam = Camera::main()) cam->backgroundColor = biome.CameraBackgroundColor;
    for (const Theme& t : biome.themesMaterials)
        if (!themesMaterialsDic.emplace(t.layer, t.materialParametre).second)
            Debug::LogError("biome \"" + biome.name + "\": layer " + std::to_string(t.layer) +
                            " has two materials; the first is kept");
    for (const ThemeIndex& t : biome.themeIndices)
        if (!themeIndicesDic.emplace(t.layer, t.index).second)
            Debug::LogError("biome \"" + biome.name + "\": layer " + std::to_string(t.layer) +
                            " has two variation indices; the first is kept");
}

void GameBiomesManager::GetBiomeTheme(int layer, const std::function<void(const MaterialParametre&)>& callback) {
    // Returning here keeps PreInstantiate from logging its error for each object that asks.
    if (biomes.empty()) return;
    PreInstantiate();
    auto it = themesMaterialsDic.find(layer);
    // The callback runs within this call; a layer the biome does not list leaves it uncalled.
    if (it != themesMaterialsDic.end() && callback) callback(it->second);
}

void GameBiomesManager::GetBiomeThemeIndex(int layer, const std::function<void(int)>& callback) {
    if (biomes.empty()) return;
    PreInstantiate();
    auto it = themeIndicesDic.find(layer);
    if (it != themeIndicesDic.end() && callback) callback(it->second);
}

void GameBiomesManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("biomes", biomes);
    r("biomeFiles", biomeFiles);
}

}  // namespace burrow
