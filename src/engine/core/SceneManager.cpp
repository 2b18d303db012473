/*
 * Loads and unloads scenes by index, either at once or spread over frames. Both kinds of load
 * check the file through SceneJson, expand its root nodes and end in Activate, which builds the
 * objects and raises sceneLoaded. The asynchronous calls queue an operation in ops_, and
 * BeginFrame carries it forward until it is done. loaded_ records the indices now loaded and
 * changes together with what the World holds.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Project.h"
#include "engine/core/Template.h"

namespace burrow {

SceneManager* SceneManager::instance_ = nullptr;

SceneManager::SceneManager(World* world) : world_(world) {
    instance_ = this;
    world->AddSubsystem(this);
}

SceneManager::~SceneManager() {
    world_->RemoveSubsystem(this);
    // A manager made later may have taken instance_ over, so an older one going away leaves it
    // alone.
    if (instance_ == this) instance_ = nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Project::scenes().size()); }

const Json& SceneManager::SceneJson(int index, std::string& file) {
    const auto& scenes = Project::scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        throw AssetError(Assets::FileOf("project"), "/scenes", "no scene with index " + std::to_string(index));
    file = Assets::FileOf(scenes[index]);
    const Json& j = Assets::LoadJson(scenes[index]);
    if (!j.is_object()) throw AssetError(file, "", "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "settings" && it.key() != "objects")
            throw AssetError(file, "/" + it.key(), "unknown key \"" + it.key() + "\"");
    if (j.contains("objects") && !j["objects"].is_array()) throw AssetError(file, "/objects", "expected an array");
    // A scene of nothing would run on showing nothing, never saying why.
    if (!j.contains("objects") || j["objects"].empty()) throw AssetError(file, "/objects", "a scene needs at least one object");
    return j;
}

// All or nothing: if a node fails to build, the roots already finished are destroyed and the
// previous active index returns before the exception goes on. The failing node is not in made,
// because InstantiateNode destroys its own partial tree.
void SceneManager::Activate(int index, const std::vector<Json>& nodes, const std::string& file,
                            const Json& settings) {
    int previous = world_->activeScene;
    world_->activeScene = index;
    std::vector<GameObject*> made;
    try {
        for (const Json& n : nodes) made.push_back(InstantiateNode(n, file, nullptr, world_));
    } catch (...) {
        for (GameObject* go : made) world_->DestroyImmediate(go);
        world_->activeScene = previous;
        throw;
    }
    if (std::find(loaded_.begin(), loaded_.end(), index) == loaded_.end()) loaded_.push_back(index);
    sceneLoaded.Invoke(index, settings);
}

void SceneManager::LoadScene(int index, bool additive) {
    std::string file;
    const Json& j = SceneJson(index, file);
    if (!additive) {
        // Walks a copy, so a change to loaded_ during an unload cannot break the loop.
        for (int s : std::vector<int>(loaded_)) world_->UnloadScene(s);
        loaded_.clear();
    }
    // Each root is expanded with its JSON path so errors point into the scene file.
    std::vector<Json> expanded;
    if (j.contains("objects"))
        for (size_t i = 0; i < j["objects"].size(); ++i)
            expanded.push_back(ExpandNode(j["objects"][i], file, "/objects/" + std::to_string(i)));
    Activate(index, expanded, file, j.value("settings", Json::object()));
}

AsyncOperation* SceneManager::LoadSceneAsync(int index, bool additive) {
    auto op = std::make_unique<AsyncOperation>();
    op->scene = index;
    // Checked before anything is unloaded or queued, so a bad index or malformed scene throws here
    // and leaves the loaded scenes as they were.
    const Json& j = SceneJson(index, op->file);
    if (!additive) {
        for (int s : std::vector<int>(loaded_)) world_->UnloadScene(s);
        loaded_.clear();
    }
    if (j.contains("objects"))
        for (const Json& n : j["objects"]) op->nodes.push_back(n);
    op->settings = j.value("settings", Json::object());
    ops_.push_back(std::move(op));
    return ops_.back().get();
}

AsyncOperation* SceneManager::UnloadSceneAsync(int index) {
    auto op = std::make_unique<AsyncOperation>();
    op->scene = index;
    op->unload = true;
    ops_.push_back(std::move(op));
    return ops_.back().get();
}

void SceneManager::ReadScene(int index, World* world) {
    std::string file;
    const Json& j = SceneJson(index, file);
    for (size_t i = 0; i < j["objects"].size(); ++i)
        ReadNode(ExpandNode(j["objects"][i], file, "/objects/" + std::to_string(i)), file, world);
}

bool SceneManager::IsLoaded(int index) const {
    return std::find(loaded_.begin(), loaded_.end(), index) != loaded_.end();
}

void SceneManager::BeginFrame() {
    // Goes by index because a completed handler may queue another operation and make ops_
    // reallocate. The operation itself sits behind a unique_ptr and does not move, which also
    // keeps the pointers handed to callers valid.
    for (size_t i = 0; i < ops_.size(); ++i) {
        AsyncOperation* op = ops_[i].get();
        if (op->isDone) continue;
        if (op->unload) {
            world_->UnloadScene(op->scene);
            std::erase(loaded_, op->scene);
            op->progress = 1.0f;
            op->isDone = true;
            op->completed.Invoke(op);
            continue;
        }
        // Prepare (expand) a few nodes a frame; activation waits for permission.
        for (int k = 0; k < nodesPerFrame && op->prepared < op->nodes.size(); ++k, ++op->prepared)
            op->nodes[op->prepared] =
                ExpandNode(op->nodes[op->prepared], op->file, "/objects/" + std::to_string(op->prepared));
        // With 10 nodes and 4 a frame, progress reads 0.36, 0.72, then 0.9. It stays at 0.9 until
        // activation is allowed, and the test below is repeated each frame.
        op->progress = op->nodes.empty() ? 0.9f : 0.9f * op->prepared / op->nodes.size();
        if (op->prepared < op->nodes.size() || !op->allowSceneActivation) continue;
        Activate(op->scene, op->nodes, op->file, op->settings);
        op->nodes.clear();
        op->progress = 1.0f;
        op->isDone = true;
        op->completed.Invoke(op);
    }
}

}  // namespace burrow
