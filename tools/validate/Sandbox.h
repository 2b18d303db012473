// A headless copy of the game's run-time set-up for tools: fresh in-memory settings, a World with
// pools, scenes, physics, tweens, audio, input and a renderer (null, or offscreen GL for
// pictures), and every engine and game component registered. One at a time per process.
#pragma once

#include <memory>
#include <string>

namespace burrow {

class World;
class Platform;
class SceneManager;
class Pools;
class SettingsStore;

class Sandbox {
public:
    struct Options {
        bool render = false;  // offscreen GL instead of the null renderer
        int width = 1080;
        int height = 1920;
        unsigned seed = 1;
    };
    // Null with `error` set when the platform cannot be made (no GL for a rendering sandbox).
    static std::unique_ptr<Sandbox> Create(const Options& options, std::string& error);
    ~Sandbox();

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Platform& platform() { return *platform_; }
    // Loads a scene of project.json at once; throws AssetError for broken content.
    void LoadScene(int index);
    // Advances whole 1/60 s frames, as the headless runner does.
    void Frames(int n);

    // Strips the asset root from a file name, so reports name "templates/Gate.json".
    static std::string RelativeFile(const std::string& file);

private:
    Sandbox() = default;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Pools> pools_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Platform> platform_;
};

// Engine and game components by name; safe to call more than once.
void RegisterAllComponents();

}  // namespace burrow
