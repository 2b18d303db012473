// A throwaway asset root for tests that need templates, resource folders or scenes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"

namespace burrow::testing {

// Gives a test its own directory of JSON assets and points the engine at it for the object's
// lifetime. The constructor makes the directory, writes a minimal project and calls Use(), which
// switches the root and reloads the project; the destructor restores the earlier root. Files added
// later through Write or WriteText drop the asset cache, so the next load reads them from disk.
class TempAssets {
public:
    TempAssets() {
        char name[] = "/tmp/burrow-assets-XXXXXX";
        // mkdtemp fills in the X's in place, so the name has to be a writable array.
        root_ = mkdtemp(name);
        previous_ = Assets::Root();
        Write("project", nlohmann::json{{"tags", {"MainCamera"}}, {"layers", {"Default"}}, {"scenes", nlohmann::json::array()}});
        Use();
    }
    ~TempAssets() {
        Template::ClearCache();
        // The old root must be back before Project::Load, which would otherwise reread the
        // temporary project.
        Assets::SetRoot(previous_);
        Project::Load();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // Writes assets/<path>.json.
    void Write(const std::string& path, const nlohmann::json& j) {
        std::filesystem::path file = std::filesystem::path(root_) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << j.dump(2);
        Template::ClearCache();
        Assets::ClearCache();
    }
    // Stores the text as given, so it need not be valid JSON.
    void WriteText(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(root_) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Assets::ClearCache();
    }
    void Use() {
        Assets::SetRoot(root_);
        Template::ClearCache();
        Project::Load();
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
    std::string previous_;
};

// A section template: a SectionPart with a baked box of half-height `half`, plus extra components.
inline nlohmann::json SectionNode(const std::string& name, float half, nlohmann::json extraComponents = nlohmann::json::array()) {
    nlohmann::json comps = nlohmann::json::array();
    // With half = 3 the box spans y from -3 to 3.
    comps.push_back({{"type", "SectionPart"}, {"SectionBounds", {{"center", {0, 0, 0}}, {"extents", {2, half, 1}}}}});
    for (auto& c : extraComponents) comps.push_back(c);
    return {{"name", name}, {"components", comps}};
}

}  // namespace burrow::testing
