// A steady frame allocates nothing: once the scratch arrays have grown, drawing the same scene
// again makes no C++ heap allocation (the driver's own memory is not counted).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

#if defined(__SANITIZE_ADDRESS__)
#define BURROW_COUNTS_ALLOCATIONS 0  // the address sanitizer owns operator new
#else
#define BURROW_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

#if BURROW_COUNTS_ALLOCATIONS
// The replacement allocates with malloc, so free is the matching release; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace burrow::test {
namespace {

void BuildScene(World& w) {
    AddCamera(w, Vector3(0, 0, -20));
    auto guy = std::make_shared<Material>(ShaderKind::Lit);
    for (int i = 0; i < 50; ++i)
        AddMesh(w, Mesh::Capsule(), guy, Vector3(i % 10 - 5, i / 10 - 2, 0))
            ->material()
            ->SetColor(Color(i / 50.0f, 0, 1, 1));
    AddMesh(w, Mesh::Quad(), std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(1, 1, 1, 0.5f)),
            Vector3(0, 0, -1));
    GameObject* s = w.CreateObject("Sprite");
    s->AddComponent<SpriteRenderer>()->billboard = true;
    GameObject* l = w.CreateObject("Label");
    l->AddComponent<TextLabel>()->text = "x12";
    GameObject* p = w.CreateObject("Confetti");
    auto* ps = p->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Confetti);
    ps->Play();
}

int AllocationsOfOneFrame(RenderSystem& system, ParticleSystem* ps) {
    if (!BURROW_COUNTS_ALLOCATIONS) {
        ADD_FAILURE() << "not counted under the address sanitizer";
        return -1;
    }
    // Warm up: the scratch arrays grow (which the counter must see), meshes upload.
    allocations = 0;
    counting = true;
    system.RenderFrame();
    counting = false;
    EXPECT_GT(allocations, 0) << "the counter sees nothing";
    if (ps) ps->Simulate(1.0f / 60.0f);
    system.RenderFrame();
    UIVertex v[3] = {{{0, 0}, {0, 0}, Color(1)}, {{10, 0}, {1, 0}, Color(1)}, {{0, 10}, {0, 1}, Color(1)}};
    uint16_t idx[3] = {0, 1, 2};
    Renderer::SubmitUI(nullptr, v, 3, idx, 3);
    system.RenderFrame();
    allocations = 0;
    counting = true;
    if (ps) ps->Simulate(1.0f / 60.0f);
    Renderer::SubmitUI(nullptr, v, 3, idx, 3);
    system.RenderFrame();
    counting = false;
    return allocations;
}

TEST(AllocationTest, SteadyNullFrameAllocatesNothing) {
    if (!BURROW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    NullRenderer r(540, 960);
    World w;
    BuildScene(w);
    RenderSystem system(w, r);
    EXPECT_EQ(AllocationsOfOneFrame(system, w.FindObjectOfType<ParticleSystem>()), 0);
    EXPECT_GT(r.stats().instances, 50);
}

TEST_F(GLTest, SteadyGLFrameAllocatesNothing) {
    if (!BURROW_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    BuildScene(world_);
    EXPECT_EQ(AllocationsOfOneFrame(*system_, world_.FindObjectOfType<ParticleSystem>()), 0);
}

}  // namespace
}  // namespace burrow::test
