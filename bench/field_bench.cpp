// The diggable field's costs: one chunk rebuild (triangulation, flat mesh, slab, collider paths)
// after 20 random cuts, and whole frames of a fast stroke sweeping a column of ten chunks (pen
// walk, cuts and the throttled rebuilds they cause), reported per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "engine/audio/AudioModule.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "field/FieldModule.h"
#include "field/GrassField.h"
#include "field/GrassFieldManager.h"
#include "game_flow/GameManager.h"

namespace {

using namespace burrow;

struct Scene {
    World world;
    std::unique_ptr<PhysicsWorld2D> physics;
    GrassFieldManager* manager = nullptr;

    explicit Scene(int chunks) {
        RegisterFieldComponents();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterAudioComponents();
        Project::Load();
        Time::Reset();
        World::SetCurrent(&world);
        physics = std::make_unique<PhysicsWorld2D>(&world);
        GameObject* rig =
            Instantiate(Template::Load("templates/FieldRig"), Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
        manager = rig->GetComponentInChildren<GrassFieldManager>();
        manager->InitiateComponents();
        manager->InitGrassFieldChunks(chunks);
    }
    ~Scene() {
        world.Clear();
        physics.reset();
        World::SetCurrent(nullptr);
    }
};

void BM_ChunkRebuildAfter20Cuts(benchmark::State& state) {
    Scene scene(1);
    GrassField* g = scene.manager->grassFields[0];
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(0.5f, 19.5f), r(0.4f, 1.2f);
    for (int k = 0; k < 20; ++k) g->DeformUpdate(Vector3(x(rng), y(rng), 0), r(rng));
    for (auto _ : state) {
        g->generateMesh = true;
        if (g->UpdateMesh()) g->GetMeshPolygon2D();
        benchmark::DoNotOptimize(g->m_mesh->vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(g->triangles.size());
}
BENCHMARK(BM_ChunkRebuildAfter20Cuts)->Unit(benchmark::kMicrosecond);

void BM_StrokeFrameAcrossTenChunks(benchmark::State& state) {
    constexpr int kFrames = 120;
    Scene scene(10);
    GameManager::timeVibrate = 0;  // no haptic pulses in the measurement
    auto finger = [](int f) {
        const float y = 2.0f + 196.0f * static_cast<float>(f) / kFrames;
        return Vector3(3.5f * std::sin(y / 4.0f), y, 0);
    };
    for (auto _ : state) {
        state.PauseTiming();
        scene.manager->InitGrassFieldChunks(10);
        scene.manager->deformerPoints.clear();
        scene.manager->setInit(finger(0));
        state.ResumeTiming();
        for (int f = 1; f <= kFrames; ++f) {
            scene.manager->DeformUpdate(finger(f));
            scene.world.Frame(1.0f / 60.0f);
        }
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrokeFrameAcrossTenChunks)->Unit(benchmark::kMillisecond);

}  // namespace
