// The diggable field's costs: one chunk rebuild (triangulation, flat mesh, slab, collider paths)
// after 20 random cuts, whole frames of a fast stroke sweeping a column of ten chunks (pen walk,
// cuts and the throttled rebuilds they cause), reported per frame, and the physics step that takes
// in a rebuilt collider while a crowd rests on the same chunk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "engine/audio/AudioModule.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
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

// 200 guys rest in a pit dug into the top of a chunk (gravity along +y, as in the game) while a
// stroke is dug across the same chunk below them, one disc per frame as a finger would. Each
// iteration is one rebuild frame: the cut and the collider's new paths (untimed), then the physics
// step that takes them in (timed). The stroke starts again on a fresh copy of the pit every 24
// frames. Arg 0 runs the same frames without the cut: the step's cost with nothing rebuilt.
void BM_RebuildFramePhysicsUnderARestingCrowd(benchmark::State& state) {
    constexpr int kGuys = 200;
    constexpr int kStrokeFrames = 24;
    constexpr float kStep = 0.02f;
    const bool dig = state.range(0) != 0;
    Scene scene(1);
    scene.physics->SetGravity(Vector2(0, 9.81f));
    GrassField* g = scene.manager->grassFields[0];
    auto digPit = [&] {
        for (float y = 1.5f; y <= 6.5f; y += 1.0f)
            for (float x = -3.5f; x <= 3.5f; x += 1.0f) g->DeformUpdate(Vector3(x, y, 0), 1.2f);
        if (g->UpdateMesh()) g->GetMeshPolygon2D();
    };
    digPit();
    std::vector<Rigidbody2D*> guys;
    const int guysLayer = Project::LayerIndex("Guys");
    for (int k = 0; k < kGuys; ++k) {
        GameObject* go = scene.world.CreateObject("guy");
        go->layer = guysLayer;
        go->transform()->SetPosition(Vector3(-3.6f + 0.36f * static_cast<float>(k % 21), 1.0f + 0.3f * (k / 21), 0));
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetDrag(0.8f);
        rb->SetFreezeRotation(true);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(0.12f);
        c->SetFriction(0.02f);
        guys.push_back(rb);
    }
    for (int k = 0; k < 300; ++k) scene.physics->FixedStep(kStep);  // settle on the pit's floor
    std::vector<Vector2> rest;
    for (Rigidbody2D* rb : guys) rest.push_back(rb->position());

    int frame = kStrokeFrames;
    double worst = 0.0;
    for (auto _ : state) {
        if (frame == kStrokeFrames) {
            frame = 0;
            scene.manager->InitGrassFieldChunks(1);
            digPit();
            for (size_t k = 0; k < guys.size(); ++k) {
                guys[k]->transform->SetPosition(Vector3(rest[k], 0));
                guys[k]->SetVelocity(Vector2(0, 0));
            }
            for (int k = 0; k < 20; ++k) scene.physics->FixedStep(kStep);
        }
        const float x = -4.0f + 8.0f * static_cast<float>(frame) / (kStrokeFrames - 1);
        if (dig) g->DeformUpdate(Vector3(x, 14.0f + 2.0f * std::sin(x), 0), 1.0f);
        if (g->UpdateMesh()) g->GetMeshPolygon2D();
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        scene.physics->FixedStep(kStep);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["triangles"] = static_cast<double>(g->triangles.size());
    state.counters["contacts"] = scene.physics->contactCount();
}
BENCHMARK(BM_RebuildFramePhysicsUnderARestingCrowd)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
