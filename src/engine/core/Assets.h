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
    // Deepest nesting of arrays and objects a file may have. Authored files stay below 20; the
    // bound keeps the recursive readers far from the end of a phone's main-thread stack.
    static constexpr int kMaxJsonDepth = 100;

    // The folder holding project.json; found next to the executable's source tree unless set.
    static const std::string& Root();
    static void SetRoot(const std::string& root);
    // File name on disk of an asset path.
    static std::string FileOf(const std::string& assetPath);
    // Parsed content of an asset; throws AssetError naming the file on a missing or malformed file,
    // a number no float can hold or nesting deeper than kMaxJsonDepth.
    static const Json& LoadJson(const std::string& assetPath);
    // Parses JSON text the same way; `file` names it in errors.
    static Json ParseJson(const std::string& text, const std::string& file);
    static bool Exists(const std::string& assetPath);
    // Asset paths of the .json files directly inside a folder, sorted by file name.
    static std::vector<std::string> List(const std::string& folder);
    // Forgets everything loaded (tests, and tools that rewrite assets).
    static void ClearCache();
};

}  // namespace burrow
