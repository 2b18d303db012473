// The characters under their heaviest load: a full crowd of 200 guys falling onto a final crowd of
// 200 enemies in one section, fought to the end. Reported per frame: the time of the physics steps
// (contact callbacks, and so every death, included), the time of the rest of the frame (every
// Update: guys, enemies, crowds, the rig, splats), and the heap allocations made in each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <cstdio>
#include <execinfo.h>

#include "characters/BloodSplate.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "engine/audio/AudioModule.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameModule.h"

// Every heap allocation of the process is counted; the benchmark reads the count around phases.
namespace {
std::atomic<long long> gAllocations{0};
// BURROW_TRACE_ALLOCS=1 prints the call stack of every allocation made during the fights.
bool gTraceAllocs = false;
}  // namespace
__attribute__((noinline)) void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTraceAllocs) {
        gTraceAllocs = false;  // backtrace itself may allocate
        void* frames[24];
        backtrace_symbols_fd(frames, backtrace(frames, 24), 2);
        std::fputs("----\n", stderr);
        gTraceAllocs = true;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Out of line, so the compiler never sees a new paired with a free it cannot match.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

using namespace burrow;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

// Stands in for the physics subsystem in the frame, timing its steps and counting what they allocate.
class TimedPhysics : public Subsystem {
public:
    explicit TimedPhysics(PhysicsWorld2D* inner) : inner_(inner) {}
    void FixedStep(float dt) override {
        long long a = gAllocations.load(std::memory_order_relaxed);
        auto t0 = Clock::now();
        inner_->FixedStep(dt);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        allocations += gAllocations.load(std::memory_order_relaxed) - a;
    }
    void OnObjectFreed(GameObject* go) override { inner_->OnObjectFreed(go); }
    double seconds = 0.0;
    long long allocations = 0;

private:
    PhysicsWorld2D* inner_;
};

struct Fight {
    World world;
    Pools pools{&world};
    std::unique_ptr<PhysicsWorld2D> physics;
    std::unique_ptr<TimedPhysics> timed;
    GuyCrowd* crowd = nullptr;
    EnemeyCrowd* enemies = nullptr;

    Fight() {
        Time::Reset();
        World::SetCurrent(&world);
        Settings::Use(nullptr);
        Project::Load();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterUIComponents();
        RegisterAudioComponents();
        RegisterTweenComponents();
        RegisterGameComponents();
        RegisterTweenSubsystem(world);
        TweenManager::Instance().Clear();
        physics = std::make_unique<PhysicsWorld2D>(&world);
        physics->SetGravity(Vector2(0.0f, 9.81f));
        world.RemoveSubsystem(physics.get());
        timed = std::make_unique<TimedPhysics>(physics.get());
        world.AddSubsystem(timed.get());
        GameManager::SecenceFireFuntions.clear();

        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(Vector3(0, 3, -20));
        cam->AddComponent<Camera>();
        GameManager* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->LevelsSectionInfos = {LevelsSectionInfo{}};

        pools.Get(GuyController::BloodSplatePoolId, Template::Load("templates/BloodSplatRed"));
        pools.Get(EnemeyController::BloodSplatePoolId, Template::Load("templates/BloodSplatBlue"));
        crowd = world.CreateObject("Crowd")->AddComponent<GuyCrowd>();
        crowd->PrefabGuyCrowd = Template::Load("templates/Guy");
        crowd->Space = 0.03f;  // 0.3 apart, ten to a row
        GameObject* ec = Instantiate(Template::Load("templates/EnemyCrowd"));
        ec->transform()->SetPosition(Vector3(0.0f, 9.0f, 0.0f));
        enemies = ec->GetComponent<EnemeyCrowd>();
        enemies->Space = 0.03f;
        enemies->RowCount = 10;
        enemies->CollumeCount = 10;
        enemies->finalCrowd = true;
        // The level build and reset.
        crowd->ReCreate(200, false);
        enemies->ReCreate(200);
        crowd->reset();
        world.Frame(kDt);
        gm->StartGame();
    }
    ~Fight() {
        world.Clear();
        world.RemoveSubsystem(timed.get());
        TweenManager::Instance().Clear();
        GameManager::SecenceFireFuntions.clear();
        World::SetCurrent(nullptr);
    }
    bool over() const { return crowd->guysCount() == 0 || enemies->enemeysCount() == 0; }
};

void BM_FullFight200v200(benchmark::State& state) {
    Debug::echoToStderr = false;
    double physicsSeconds = 0.0, frameSeconds = 0.0;
    long long physicsAllocs = 0, updateAllocs = 0, frames = 0, objectsMade = 0;
    int guysLeft = 0, enemiesLeft = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto fight = std::make_unique<Fight>();
        // A few frames of falling first: the lists of a freshly built world settle.
        for (int i = 0; i < 10; ++i) fight->world.Frame(kDt);
        fight->timed->seconds = 0.0;
        fight->timed->allocations = 0;
        const int objects = fight->world.objectCount();
        state.ResumeTiming();

        int n = 0;
        long long before = gAllocations.load();
        auto t0 = Clock::now();
        gTraceAllocs = std::getenv("BURROW_TRACE_ALLOCS") != nullptr;
        for (; n < 60 * 60 && !fight->over(); ++n) {
            auto f0 = Clock::now();
            fight->world.Frame(kDt);
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - f0).count());
        }
        gTraceAllocs = false;
        frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        long long all = gAllocations.load() - before;

        state.PauseTiming();
        physicsSeconds += fight->timed->seconds;
        physicsAllocs += fight->timed->allocations;
        updateAllocs += all - fight->timed->allocations;
        frames += n;
        objectsMade += fight->world.objectCount() - objects;
        guysLeft = fight->crowd->guysCount();
        enemiesLeft = fight->enemies->enemeysCount();
        fight.reset();
        state.ResumeTiming();
    }
    const double f = static_cast<double>(frames);
    state.counters["frames_per_fight"] = f / static_cast<double>(state.iterations());
    state.counters["physics_ms_per_frame"] = 1e3 * physicsSeconds / f;
    state.counters["update_ms_per_frame"] = 1e3 * (frameSeconds - physicsSeconds) / f;
    state.counters["physics_allocs_per_frame"] = static_cast<double>(physicsAllocs) / f;
    state.counters["update_allocs_per_frame"] = static_cast<double>(updateAllocs) / f;
    state.counters["slowest_frame_ms"] = 1e3 * slowest;
    state.counters["objects_made"] = static_cast<double>(objectsMade);
    state.counters["guys_left"] = guysLeft;
    state.counters["enemies_left"] = enemiesLeft;
}
BENCHMARK(BM_FullFight200v200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
