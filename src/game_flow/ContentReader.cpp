/*
 * Picks a reader from the path's leading folder and runs it for its checks; what it loads is not
 * handed back. The result tells whether some reader took the path, while bad content surfaces as
 * the reader's own error.
 */
#include "game_flow/ContentReader.h"

#include "economy/Item.h"
#include "engine/core/Assets.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "game_flow/GameBiomesManager.h"
#include "services/QuaysideSettings.h"

namespace burrow {

namespace {
// Searching backwards from position 0 can match at the start alone, so this is a prefix test.
bool Under(const std::string& path, const char* folder) { return path.rfind(folder, 0) == 0; }
}  // namespace

bool ReadAuthoredFile(const std::string& assetPath, World* world) {
    if (assetPath == "project") {
        Project::Load();
        return true;
    }
    if (Under(assetPath, "scenes/")) {
        const auto& scenes = Project::scenes();
        for (size_t i = 0; i < scenes.size(); ++i)
            if (scenes[i] == assetPath) {
                SceneManager::ReadScene(static_cast<int>(i), world);
                return true;
            }
        // A scene missing from the project's list has no index to load by, so it counts as unread.
        return false;
    }
    if (Under(assetPath, "materials/")) {
        Material::FromJson(Assets::LoadJson(assetPath), ReadContext{Assets::FileOf(assetPath), "", nullptr, nullptr});
        return true;
    }
    if (Under(assetPath, "items/")) {
        Item::Load(assetPath);
        return true;
    }
    if (Under(assetPath, "biomes/")) {
        GameBiomesManager::LoadBiomeFile(assetPath);
        return true;
    }
    // Must come before the general "resources/" test below, which would read the settings as a
    // template.
    if (assetPath == std::string("resources/") + QuaysideSettings::ResourceName) {
        QuaysideSettings::Load();
        return true;
    }
    if (Under(assetPath, "templates/") || Under(assetPath, "resources/")) {
        ReadTemplate(Template::Load(assetPath), world);
        return true;
    }
    return false;
}

}  // namespace burrow
