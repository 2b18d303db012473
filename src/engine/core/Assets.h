// Authored content on disk: JSON files under the asset root, loaded once and cached.
// Paths are relative to the root and written without ".json" ("templates/Gate").
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/AssetError.h"

namespace burrow {

using Json = nlohmann::json;

class Assets {
public:
    // The folder holding project.json; found next to the executable's source tree unless set.
    static const std::string& Root();
    static void SetRoot(const std::string& root);
    // File name on disk of an asset path.
    static std::string FileOf(const std::string& assetPath);
    // Parsed content of an asset; throws AssetError naming the file on a missing or malformed file.
    static const Json& LoadJson(const std::string& assetPath);
    static bool Exists(const std::string& assetPath);
    // Asset paths of the .json files directly inside a folder, sorted by file name.
    static std::vector<std::string> List(const std::string& folder);
    // Forgets everything loaded (tests, and tools that rewrite assets).
    static void ClearCache();
};

}  // namespace burrow
