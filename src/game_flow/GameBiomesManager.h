// Biomes by group of five levels: which background, materials and variations the current level
// uses. Biomes come from the scene and from biome files (assets/biomes/), in that order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game_flow/Biome.h"

namespace burrow {

class GameBiomesManager : public Component {
public:
    static GameBiomesManager* Instance;

    std::vector<Biome> biomes;
    std::vector<std::string> biomeFiles;  // asset paths ("biomes/Meadow"), appended to biomes at start
    bool OnCached = false;
    std::map<int, MaterialParametre> themesMaterialsDic;
    std::map<int, int> themeIndicesDic;

    // trunc(level / 5) modulo the number of biomes (1 when there are none), never negative.
    static int GetIndex();
    static int GameBiomeIndex() { return GetIndex(); }
    // The rule alone, for a level index and a biome count.
    static int IndexFor(int levelIndex, int biomeCount);

    // Forgets the cached biome and loads the current one.
    void reset();
    void PreInstantiate();
    void GetBiomeTheme(int layer, const std::function<void(const MaterialParametre&)>& callback);
    void GetBiomeThemeIndex(int layer, const std::function<void(int)>& callback);
    // Reads one biome file; throws AssetError naming the file and field.
    static Biome LoadBiomeFile(const std::string& assetPath);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    bool filesLoaded_ = false;
    void LoadFiles();
};

}  // namespace burrow
