// Project-wide settings from assets/project.json: tags, the 32 layer names, the layer collision
// matrix and the scene list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace burrow {

class Project {
public:
    static constexpr int kLayerCount = 32;

    // Loads assets/project.json once; throws AssetError when it is malformed.
    static void Load();
    static bool HasTag(const std::string& tag);
    static const std::vector<std::string>& tags();
    // Layer index of a name, or -1.
    static int LayerIndex(const std::string& name);
    static const std::string& LayerName(int layer);
    // Bit mask of the named layers (unknown names are ignored).
    static uint32_t GetMask(std::initializer_list<const char*> names);
    // Whether bodies on layers a and b collide (symmetric).
    static bool LayersCollide(int a, int b);
    static void SetLayersCollide(int a, int b, bool collide);
    static const std::vector<std::string>& scenes();

private:
    static void EnsureLoaded();
};

}  // namespace burrow
