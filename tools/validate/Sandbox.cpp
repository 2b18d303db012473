/*
 * Builds a headless engine around a fresh world so that scenes can be loaded and stepped without a
 * window. Create resets the clock, seeds the random numbers and installs the in-memory settings
 * and the world as the process-wide current ones before the platform and components that may rely
 * on them. Callers then load a scene and advance it with Frames; the destructor undoes the setup.
 */
#include "validate/Sandbox.h"

#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Project.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/settings/Settings.h"
#include "engine/settings/SettingsStore.h"
#include "game_flow/GameModule.h"
#include "services/QuaysideMax.h"

namespace burrow {

void RegisterAllComponents() {
    Application::RegisterEngineComponents();
    RegisterGameComponents();
    // Advertisements answer at once, as in the headless runner.
    QuaysideMax::simulateInWindow = false;
}

std::unique_ptr<Sandbox> Sandbox::Create(const Options& o, std::string& error) {
    std::unique_ptr<Sandbox> s(new Sandbox());
    Time::Reset();
    Random::InitState(o.seed);
    Debug::echoToStderr = false;  // development lines; errors and warnings still reach stderr
    s->store_ = SettingsStore::OpenInMemory();
    Settings::Use(s->store_.get());
    s->world_ = std::make_unique<World>();
    World::SetCurrent(s->world_.get());
    s->pools_ = std::make_unique<Pools>(s->world_.get());
    s->scenes_ = std::make_unique<SceneManager>(s->world_.get());
    PlatformOptions po;
    po.headless = true;
    po.width = o.width;
    po.height = o.height;
    po.offscreenRendering = o.render;
    s->platform_ = Platform::Create(s->world_.get(), po, error);
    // Returning here destroys the half-built sandbox, so the destructor must cope with a null
    // platform.
    if (!s->platform_) return nullptr;
    // Scene settings carry the physics gravity, as in the game.
    s->scenes_->sceneLoaded.Add(s.get(), [](int, const Json& settings) {
        const Json& g = settings.contains("gravity") ? settings["gravity"] : Json();
        // Gravity is left as it was unless the scene gives exactly two numbers and a physics world
        // exists.
        if (g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number() && PhysicsWorld2D::Instance())
            PhysicsWorld2D::Instance()->SetGravity({g[0].get<float>(), g[1].get<float>()});
    });
    RegisterAllComponents();
    return s;
}

Sandbox::~Sandbox() {
    // Objects go first, while the platform and pools still exist. The world itself goes last of
    // these, because the others were built with a raw pointer to it.
    if (world_) world_->Clear();
    platform_.reset();
    scenes_.reset();
    pools_.reset();
    if (World::current() == world_.get()) World::SetCurrent(nullptr);
    world_.reset();
    // Detach the settings before the store they point to is freed.
    Settings::Use(nullptr);
    store_.reset();
}

void Sandbox::LoadScene(int index) { scenes_->LoadScene(index); }

void Sandbox::Frames(int n) {
    // The step is fixed, so 60 frames are one second of game time however long they take to run.
    for (int i = 0; i < n; ++i) world_->Frame(1.0f / 60.0f);
}

std::string Sandbox::RelativeFile(const std::string& file) {
    const std::string& root = Assets::Root();
    // rfind from position 0 matches only a prefix. With root /data/assets,
    // /data/assets/scenes/a.json becomes scenes/a.json.
    if (!root.empty() && file.rfind(root, 0) == 0) {
        size_t cut = root.size();
        while (cut < file.size() && file[cut] == '/') ++cut;
        return file.substr(cut);
    }
    return file;
}

}  // namespace burrow
