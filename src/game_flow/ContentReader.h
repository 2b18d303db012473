// Reads one authored file the way the game does, with no game around it: the scene manager's
// reader for scenes, the template loader for templates and section parts, and each data asset's
// own reader for biomes, materials and the publisher settings. What the game would refuse, this
// refuses with the same AssetError; the content validator and the content tests use it.
#pragma once

#include <string>

namespace burrow {

class World;

// Reads `assetPath` ("templates/Gate", no ".json") with objects made in `world` and dropped
// unwoken. False for a file that nothing in the game reads.
bool ReadAuthoredFile(const std::string& assetPath, World* world);

}  // namespace burrow
