// What a frame draws, counted through the null backend: batches, culling, sorting, UI, templates.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/AssetError.h"
#include "engine/core/Template.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace burrow::test {
namespace {

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddSubsystem(&system);
        cam = AddCamera(world, Vector3(0, 0, -10));
    }
    void TearDown() override { world.Clear(); }
    const RenderStats& Frame() {
        world.Frame(1.0f / 60.0f);
        return renderer.stats();
    }
    SpriteRenderer* AddSprite(Vector3 pos) {
        GameObject* go = world.CreateObject("Sprite");
        go->transform()->SetPosition(pos);
        return go->AddComponent<SpriteRenderer>();
    }

    NullRenderer renderer{400, 300};
    World world;
    RenderSystem system{world, renderer};
    Camera* cam = nullptr;
};

TEST_F(RenderSystemTest, DrawCallsAreBatchesOfMaterialAndMesh) {
    auto a = std::make_shared<Material>(ShaderKind::Lit);
    auto b = std::make_shared<Material>(ShaderKind::Unlit);
    for (int i = 0; i < 10; ++i) AddMesh(world, Mesh::Cube(), a, Vector3(i - 5, 0, 0));
    for (int i = 0; i < 5; ++i) AddMesh(world, Mesh::Sphere(1), a, Vector3(i - 2, 2, 0));
    for (int i = 0; i < 3; ++i)
        AddMesh(world, Mesh::Cube(), b, Vector3(i, -2, 0))->material()->SetColor(Color(i, 0, 0, 1));
    AddMesh(world, Mesh::Cube(), b, Vector3(0, -3, 0))->material()->SetFloat("_Glow", 1);
    const RenderStats& s = Frame();
    // Cubes of a; spheres of a; cubes of b (colour-only copies included); the cube whose copy changed more.
    EXPECT_EQ(s.drawCalls, 4);
    EXPECT_EQ(s.instances, 19);
    EXPECT_EQ(s.triangles, 10 * 12 + 5 * 80 + 3 * 12 + 12);
    EXPECT_EQ(s.uiDrawCalls, 0);
}

// However the draws interleave, each (material, mesh) pair is one instanced draw, past the
// few pairs a usual frame has.
TEST_F(RenderSystemTest, InterleavedDrawsOfManyPairsBatchOncePerPair) {
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 150; ++i) materials.push_back(std::make_shared<Material>(ShaderKind::Lit));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 150; ++i) {
            const Vector3 at(static_cast<float>(i % 15) - 7, static_cast<float>(i / 15) * 0.5f - 2, 0);
            AddMesh(world, Mesh::Cube(), materials[static_cast<size_t>(i)], at, Vector3(0.1f));
            AddMesh(world, Mesh::Sphere(1), materials[static_cast<size_t>(i)], at, Vector3(0.1f));
        }
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 300);
    EXPECT_EQ(s.instances, 600);
    EXPECT_EQ(Frame().drawCalls, 300) << "the next frame groups the same";
}

// Meshes of their own drawn once each merge per material and colour; shared meshes stay instanced
// and big meshes stay apart.
TEST_F(RenderSystemTest, SmallMeshesDrawnOnceMergePerMaterialAndColour) {
    auto sand = std::make_shared<Material>(ShaderKind::Lit);
    auto rock = std::make_shared<Material>(ShaderKind::Lit);
    auto own = [](int vertices) {
        auto m = std::make_shared<Mesh>("Own");
        for (int i = 0; i < vertices; ++i) m->vertices.push_back(Vector3(i % 2, i % 3, 0) * 0.1f);
        for (int i = 0; i + 2 < vertices; i += 3) m->triangles.insert(m->triangles.end(), {i, i + 1, i + 2});
        m->MarkDirty();
        return m;
    };
    for (int i = 0; i < 20; ++i) AddMesh(world, own(30), sand, Vector3(i * 0.2f - 2, 0, 0));
    for (int i = 0; i < 4; ++i)
        AddMesh(world, own(30), sand, Vector3(i * 0.2f - 2, 1, 0))->material()->SetColor(Color(1, 0, 0, 1));
    for (int i = 0; i < 5; ++i) AddMesh(world, own(30), rock, Vector3(i * 0.2f - 2, -1, 0));
    for (int i = 0; i < 3; ++i) AddMesh(world, Mesh::Cube(), sand, Vector3(i, 2, 0));
    AddMesh(world, own(RenderSystem::kMergeMeshVertices + 3), sand, Vector3(0, -2, 0));
    AddMesh(world, own(RenderSystem::kMergeMeshVertices + 3), sand, Vector3(1, -2, 0));
    const RenderStats& s = Frame();
    // sand white, sand red, rock, the cubes, and each big mesh on its own.
    EXPECT_EQ(s.drawCalls, 6);
    EXPECT_EQ(s.instances, 20 + 4 + 5 + 3 + 2);
    EXPECT_EQ(s.triangles, 29 * 10 + 3 * 12 + 2 * ((RenderSystem::kMergeMeshVertices + 3) / 3));
}

TEST_F(RenderSystemTest, OnlyActiveEnabledVisibleRenderersDraw) {
    auto m = std::make_shared<Material>(ShaderKind::Lit);
    AddMesh(world, Mesh::Cube(), m, Vector3(0, 0, 5));
    AddMesh(world, Mesh::Cube(), m, Vector3(0, 0, -20));  // behind the camera
    AddMesh(world, Mesh::Cube(), m, Vector3(500, 0, 5));  // far off to the side
    AddMesh(world, Mesh::Cube(), m, Vector3(1, 0, 5))->SetEnabled(false);
    AddMesh(world, Mesh::Cube(), m, Vector3(2, 0, 5))->gameObject->SetActive(false);
    MeshRenderer* doomed = AddMesh(world, Mesh::Cube(), m, Vector3(3, 0, 5));
    world.Destroy(doomed->gameObject);
    AddMesh(world, nullptr, m, Vector3(4, 0, 5));  // no mesh
    EXPECT_EQ(Frame().instances, 1);
    // A big object whose centre is behind the camera but which reaches in front is kept.
    AddMesh(world, Mesh::Cube(), m, Vector3(0, 0, -10), Vector3(30));
    EXPECT_EQ(Frame().instances, 2);
}

// Renderers are listed across worlds; each world's frame draws its own, on its camera's layers,
// and a layer changed after the renderer was enabled counts from the next frame on.
TEST_F(RenderSystemTest, AFrameDrawsItsOwnWorldsRenderersOnItsCamerasLayers) {
    auto m = std::make_shared<Material>(ShaderKind::Lit);
    World other;
    AddMesh(other, Mesh::Cube(), m, Vector3(0, 0, 5));
    MeshRenderer* mine = AddMesh(world, Mesh::Cube(), m, Vector3(0, 0, 5));
    EXPECT_EQ(Frame().instances, 1);
    cam->cullingMask = ~(1u << 7);
    EXPECT_EQ(Frame().instances, 1);
    mine->gameObject->layer = 7;
    EXPECT_EQ(Frame().instances, 0);
    cam->cullingMask = 0xffffffffu;
    EXPECT_EQ(Frame().instances, 1);
    other.Clear();
}

// The renderer keeps its filter's mesh; every way the filter's mesh or the filter itself changes
// must reach it.
TEST_F(RenderSystemTest, ARendererDrawsTheMeshItsFilterHoldsNow) {
    auto m = std::make_shared<Material>(ShaderKind::Lit);
    MeshRenderer* r = AddMesh(world, nullptr, m, Vector3(0, 0, 5));
    EXPECT_EQ(Frame().instances, 0);
    auto* f = r->gameObject->GetComponent<MeshFilter>();
    f->SetMesh(Mesh::Cube());
    EXPECT_EQ(Frame().instances, 1);
    f->SetMesh(Mesh::Quad());
    EXPECT_EQ(r->mesh(), Mesh::Quad().get());
    world.Destroy(f);
    EXPECT_EQ(Frame().instances, 0);
    EXPECT_EQ(r->mesh(), nullptr);
    // A filter added after its renderer, its mesh set later still.
    r->gameObject->AddComponent<MeshFilter>()->SetMesh(Mesh::Cube());
    EXPECT_EQ(Frame().instances, 1);
    EXPECT_EQ(r->mesh(), Mesh::Cube().get());
}

TEST_F(RenderSystemTest, TransparentDrawsSortBackToFrontAndMergeOnlyNeighbours) {
    auto glass = std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(1, 1, 1, 0.5f));
    AddMesh(world, Mesh::Quad(), glass, Vector3(0, 0, 5));
    AddMesh(world, Mesh::Quad(), glass, Vector3(0, 0, 6));
    AddSprite(Vector3(0, 0, 20));
    AddSprite(Vector3(0, 0, 21));
    // Far sprites, then near quads: two groups.
    EXPECT_EQ(Frame().drawCalls, 2);
    // A sprite between the quads splits them: quad, sprite, quad... behind the far sprites.
    AddSprite(Vector3(0, 0, 5.5f));
    EXPECT_EQ(Frame().drawCalls, 4);
    // sortingOrder wins over distance: lifting the near sprite lets the quads merge again.
    SpriteRenderer::all().back()->sortingOrder = 1;
    EXPECT_EQ(Frame().drawCalls, 3);
    EXPECT_EQ(renderer.stats().instances, 5);
}

TEST_F(RenderSystemTest, UISubmissionsCountAndBatchByTexture) {
    const uint8_t px[4] = {255, 255, 255, 255};
    Texture* tex = Renderer::CreateTexture(1, 1, px, true);
    UIVertex v[3] = {{{0, 0}, {0, 0}, Color(1)}, {{10, 0}, {1, 0}, Color(1)}, {{0, 10}, {0, 1}, Color(1)}};
    uint16_t idx[3] = {0, 1, 2};
    uint16_t bad[3] = {0, 1, 3};
    Renderer::SubmitUI(nullptr, v, 3, idx, 3);
    Renderer::SubmitUI(Renderer::WhiteTexture(), v, 3, idx, 3);  // same texture as null: merged
    Renderer::SubmitUI(tex, v, 3, idx, 3);
    Renderer::SubmitUI(tex, v, 3, bad, 3);      // refused
    Renderer::SubmitUI(nullptr, v, 3, idx, 2);  // refused
    const RenderStats& s = Frame();
    EXPECT_EQ(s.uiDrawCalls, 2);
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_EQ(s.triangles, 3);
    // The queue was emptied by the frame.
    EXPECT_EQ(Frame().uiDrawCalls, 0);
}

// Frames run without drawing (a headless run between screenshots) still receive the interface's
// triangles; only the drawn frame's own are drawn, and nothing piles up meanwhile.
TEST_F(RenderSystemTest, UndrawnFramesNeitherDrawNorKeepTheirInterface) {
    UIVertex v[3] = {{{0, 0}, {0, 0}, Color(1)}, {{10, 0}, {1, 0}, Color(1)}, {{0, 10}, {0, 1}, Color(1)}};
    uint16_t idx[3] = {0, 1, 2};
    const int64_t drawnBefore = renderer.framesDrawn();
    system.SetDrawing(false);
    for (int i = 0; i < 100; ++i) {
        Renderer::SubmitUI(nullptr, v, 3, idx, 3);
        Frame();
    }
    EXPECT_EQ(renderer.framesDrawn(), drawnBefore);
    system.SetDrawing(true);
    Renderer::SubmitUI(nullptr, v, 3, idx, 3);
    const RenderStats& s = Frame();
    EXPECT_EQ(renderer.framesDrawn(), drawnBefore + 1);
    EXPECT_EQ(s.uiDrawCalls, 1);
    EXPECT_EQ(s.triangles, 1);
}

TEST_F(RenderSystemTest, TextLabelDrawsItsGlyphsAsOneInstancedBatch) {
    if (!Font::Get(false)) GTEST_SKIP() << "the DejaVu font is not installed";
    GameObject* go = world.CreateObject("Label");
    go->transform()->SetPosition(Vector3(0, 0, 5));
    auto* label = go->AddComponent<TextLabel>();
    label->text = "x2 Go";  // the space has no quad
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, 4);
    // Centred: the block spans both sides of the origin; left-aligned, it starts at it.
    Vector2 size = label->textSize();
    EXPECT_GT(size.x, 2.0f);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& g : label->glyphs()) {
        minX = std::min(minX, g.center.x - g.size.x / 2);
        maxX = std::max(maxX, g.center.x + g.size.x / 2);
    }
    EXPECT_NEAR(minX, -maxX, 0.15f);
    label->alignment = TextAlignment::Left;
    EXPECT_GE(label->glyphs().front().center.x - label->glyphs().front().size.x / 2, -0.1f);
    label->text = "one\ntwo";
    EXPECT_NEAR(label->textSize().y, 2.0f * Font::Get(false)->lineHeight / Font::Get(false)->baseSize, 1e-4f);
}

TEST_F(RenderSystemTest, ParticlesDrawAsOneInstancedBatch) {
    GameObject* go = world.CreateObject("Confetti");
    go->transform()->SetPosition(Vector3(0, 0, 5));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->ApplyPreset(ParticlePreset::Confetti);
    ps->Play();
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, ps->particleCount());
    EXPECT_EQ(ps->particleCount(), 80);
}

TEST_F(RenderSystemTest, TemplatesAuthorMeshesAndSharedMaterials) {
    RegisterRenderComponents();
    const Json node = Json::parse(R"({
        "name": "Guy", "transform": {"position": [0, 0, 5]},
        "components": [
            {"type": "MeshFilter", "mesh": "Capsule"},
            {"type": "MeshRenderer", "material": {"color": "#40C080", "shader": "Lit"}, "castShadows": true}
        ]})");
    GameObject* a = InstantiateNode(node, "templates/Guy.json", nullptr, &world);
    GameObject* b = InstantiateNode(node, "templates/Guy.json", nullptr, &world);
    MeshRenderer* ra = a->GetComponent<MeshRenderer>();
    MeshRenderer* rb = b->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->mesh(), Mesh::Capsule().get());
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    EXPECT_NEAR(ra->sharedMaterial()->color().r, 0x40 / 255.0f, 1e-6f);
    // Bounds: the capsule (1 x 2 x 1) at the object's place.
    EXPECT_EQ(ra->bounds().center, Vector3(0, 0, 5));
    EXPECT_NEAR(ra->bounds().extents.y, 1.0f, 1e-5f);
    const RenderStats& s = Frame();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, 2);

    Json bad = node;
    bad["components"][1]["material"]["shader"] = "Shiny";
    int before = world.objectCount();
    try {
        InstantiateNode(bad, "templates/Guy.json", nullptr, &world);
        ADD_FAILURE() << "a bad shader was accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "templates/Guy.json");
        EXPECT_NE(e.jsonPath.find("material/shader"), std::string::npos) << e.jsonPath;
        EXPECT_NE(std::string(e.what()).find("Shiny"), std::string::npos);
    }
    EXPECT_EQ(world.objectCount(), before);
}

}  // namespace
}  // namespace burrow::test

namespace burrow::test {
namespace {

// Submits one UI triangle in the render step, after the scene has been drawn.
struct LateUI : Subsystem {
    void Render() override {
        UIVertex v[3] = {
            {{0, 0}, {0, 0}, Color(1)}, {{10, 0}, {1, 0}, Color(1)}, {{0, 10}, {0, 1}, Color(1)}};
        uint16_t idx[3] = {0, 1, 2};
        Renderer::SubmitUI(nullptr, v, 3, idx, 3);
    }
};

TEST(RenderSystemUITest, UISubmittedAfterTheSceneIsDrawnOnceAndNeverCarriedOver) {
    NullRenderer r(100, 100);
    World w;
    RenderSystem system(w, r);
    LateUI late;
    w.AddSubsystem(&system);
    w.AddSubsystem(&late);
    AddCamera(w, Vector3(0));
    // Three frames nobody presents (a headless run between screenshots).
    for (int i = 0; i < 3; ++i) w.Frame(1.0f / 60.0f);
    ASSERT_TRUE(r.hasQueuedUI());
    // Presenting now (GLContext flushes before it swaps or reads) draws this frame's UI only.
    r.FlushUI();
    EXPECT_EQ(r.stats().uiDrawCalls, 1);
    EXPECT_EQ(r.stats().triangles, 1);
}

}  // namespace
}  // namespace burrow::test
