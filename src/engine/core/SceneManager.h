// Scenes by index (the list in project.json). A scene file is
//   { "name": "Game", "settings": { "gravity": [0, -9.81] }, "objects": [ node, ... ] }
// Loading instantiates every root node into the World, tagged with the scene's index. The
// asynchronous form prepares the nodes over several frames and holds activation until allowed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Delegate.h"
#include "engine/core/World.h"

namespace burrow {

class AsyncOperation {
public:
    float progress = 0.0f;  // 0..0.9 while preparing, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    int scene = -1;
    bool unload = false;
    size_t prepared = 0;
    std::vector<Json> nodes;
    std::string file;
    Json settings;
};

class SceneManager : public Subsystem {
public:
    explicit SceneManager(World* world);
    ~SceneManager() override;
    static SceneManager* Instance() { return instance_; }

    static int sceneCount();
    // Loads at once; with `additive` false every other scene is unloaded first.
    void LoadScene(int index, bool additive = false);
    AsyncOperation* LoadSceneAsync(int index, bool additive = true);
    AsyncOperation* UnloadSceneAsync(int index);
    bool IsLoaded(int index) const;
    // Reads scene `index` and every field of its objects as loading it would, without making
    // anything live; throws the AssetError a load would.
    static void ReadScene(int index, World* world);
    // Raised after a scene's objects are live, with its settings object.
    Event<int, const Json&> sceneLoaded;

    // Nodes prepared per frame by an asynchronous load.
    int nodesPerFrame = 4;

    void BeginFrame() override;

private:
    void Activate(int index, const std::vector<Json>& nodes, const std::string& file, const Json& settings);
    static const Json& SceneJson(int index, std::string& file);

    static SceneManager* instance_;
    World* world_;
    std::vector<int> loaded_;
    std::vector<std::unique_ptr<AsyncOperation>> ops_;
};

}  // namespace burrow
