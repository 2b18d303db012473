// One game-sized frame: 400 instanced characters (~190-triangle capsules), 200 field-chunk meshes
// (~300 triangles each, a mesh of their own as the game's chunks are) and a full-screen UI panel
// of 50 quads, at 540x960.
//   BM_RenderFrame_GL_Finish  the frame through the GL backend offscreen, glFinish included: the
//                             whole cost on this machine's software rasteriser (llvmpipe).
//   BM_RenderFrame_GL_Submit  the same frame, glFinish excluded from the time: what the CPU
//                             spends gathering, sorting and issuing the calls.
//   BM_RenderFrame_Null       the same frame through the null backend: the engine's own work.
// Counters: drawCalls (scene + UI), uiDrawCalls, triangles per frame. The chunks merge into one
// call and the characters are one instanced call, so the frame is 2 scene calls and 5 UI calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

namespace burrow {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// A wavy-outlined prism of 76 outline points: 2 x 74 cap triangles + 152 side triangles.
std::shared_ptr<Mesh> ChunkMesh(int seed) {
    const int k = 76;
    auto m = std::make_shared<Mesh>("Chunk");
    std::vector<Vector2> outline;
    for (int i = 0; i < k; ++i) {
        float a = 2.0f * Mathf::PI * i / k;
        float r = 1.0f + 0.12f * std::sin(a * 5.0f + seed);
        outline.push_back(Vector2(std::cos(a) * r * 1.6f, std::sin(a) * r * 0.5f));
    }
    for (float z : {0.0f, 1.5f}) {
        int base = m->vertexCount();
        for (Vector2 p : outline) m->vertices.push_back(Vector3(p, z));
        for (int i = 1; i + 1 < k; ++i)
            m->triangles.insert(m->triangles.end(), {base, base + i, base + i + 1});
    }
    for (int i = 0; i < k; ++i) {
        int j = (i + 1) % k;
        m->triangles.insert(m->triangles.end(), {i, j, k + j, i, k + j, k + i});
    }
    m->MarkDirty();
    return m;
}

struct Scene {
    World world;
    Camera* camera = nullptr;
    std::vector<UIVertex> uiVertices;
    std::vector<uint16_t> uiIndices;
    const Texture* panelTexture = nullptr;

    Scene() {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform()->SetPosition(Vector3(0, 0, -30));
        camera = cam->AddComponent<Camera>();

        auto sand = std::make_shared<Material>(ShaderKind::Lit, Color(0.96f, 0.78f, 0.45f, 1));
        for (int i = 0; i < 200; ++i) {
            GameObject* go = world.CreateObject("Chunk");
            go->transform()->SetPosition(Vector3((i % 4) * 3.0f - 4.5f, (i / 4) * 0.5f - 12.5f, 1.0f));
            go->AddComponent<MeshFilter>()->SetMesh(ChunkMesh(i));
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(sand);
        }
        auto guy = std::make_shared<Material>(ShaderKind::Lit);
        auto body = Mesh::Capsule(12, 4);
        for (int i = 0; i < 400; ++i) {
            GameObject* go = world.CreateObject("Guy");
            go->transform()->SetPosition(Vector3((i % 20) * 0.45f - 4.3f, (i / 20) * 0.9f - 9.0f, -0.5f));
            go->transform()->SetLocalScale(Vector3(0.35f));
            go->AddComponent<MeshFilter>()->SetMesh(body);
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(guy);
            r->material()->SetColor(Color((i % 5) / 5.0f, 0.5f, 1.0f - (i % 7) / 7.0f, 1));
        }
    }

    // A panel (one big quad) and 49 widgets in a 7 x 7 grid; every tenth quad switches texture.
    void SubmitUI() {
        if (uiVertices.empty()) {
            auto quad = [&](float x, float y, float w, float h, Color c) {
                uiVertices.push_back({{x, y}, {0, 0}, c});
                uiVertices.push_back({{x + w, y}, {1, 0}, c});
                uiVertices.push_back({{x + w, y + h}, {1, 1}, c});
                uiVertices.push_back({{x, y + h}, {0, 1}, c});
            };
            quad(0, 0, kWidth, kHeight, Color(0, 0, 0, 0.35f));
            for (int i = 0; i < 49; ++i)
                quad(20.0f + (i % 7) * 72, 200.0f + (i / 7) * 80, 64, 64, Color(1, 0.8f, 0.3f, 0.9f));
            uiIndices = {0, 1, 2, 0, 2, 3};
        }
        if (!panelTexture) {
            std::vector<uint8_t> px(64 * 64 * 4, 200);
            panelTexture = Renderer::CreateTexture(64, 64, px.data(), true);
        }
        for (int q = 0; q < 50; ++q)
            Renderer::SubmitUI((q / 10) % 2 ? panelTexture : nullptr, uiVertices.data() + q * 4, 4,
                               uiIndices.data(), 6);
    }
};

void Report(benchmark::State& state, const Renderer& r) {
    state.counters["drawCalls"] = r.stats().drawCalls;
    state.counters["uiDrawCalls"] = r.stats().uiDrawCalls;
    state.counters["triangles"] = r.stats().triangles;
}

void RunGL(benchmark::State& state, bool timeFinish) {
    auto ctx = GLContext::CreateOffscreen(kWidth, kHeight);
    if (!ctx) {
        state.SkipWithError(("no offscreen GL: " + GLContext::LastError()).c_str());
        return;
    }
    GLRenderer renderer(*ctx);
    Scene scene;
    RenderSystem system(scene.world, renderer);
    scene.SubmitUI();
    system.RenderFrame();
    renderer.Finish();
    for (auto _ : state) {
        scene.SubmitUI();
        system.RenderFrame();
        ctx->SwapBuffers();
        if (timeFinish) {
            renderer.Finish();
        } else {
            state.PauseTiming();
            renderer.Finish();
            state.ResumeTiming();
        }
    }
    Report(state, renderer);
    state.SetLabel(ctx->description());
}

void BM_RenderFrame_GL_Finish(benchmark::State& state) { RunGL(state, true); }
void BM_RenderFrame_GL_Submit(benchmark::State& state) { RunGL(state, false); }

void BM_RenderFrame_Null(benchmark::State& state) {
    NullRenderer renderer(kWidth, kHeight);
    Scene scene;
    RenderSystem system(scene.world, renderer);
    for (auto _ : state) {
        scene.SubmitUI();
        system.RenderFrame();
    }
    Report(state, renderer);
}

BENCHMARK(BM_RenderFrame_GL_Finish)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame_GL_Submit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame_Null)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace burrow
