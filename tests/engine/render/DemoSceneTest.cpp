// A small game-like scene drawn offscreen: a sand slab with a dug trench, characters in it and a
// label, written as a PNG (into $BURROW_SHOT_DIR when set) and checked where it matters.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"

namespace burrow::test {
namespace {

// A four-sided prism: the quad `c` (counter-clockwise in XY) from z = 0 to z = depth.
std::shared_ptr<Mesh> Prism(const Vector2 c[4], float depth) {
    auto m = std::make_shared<Mesh>("Chunk");
    auto add = [&](Vector3 a, Vector3 b, Vector3 d) {
        int base = m->vertexCount();
        m->vertices.insert(m->vertices.end(), {a, b, d});
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
    };
    for (float z : {0.0f, depth}) {
        add({c[0], z}, {c[1], z}, {c[2], z});
        add({c[0], z}, {c[2], z}, {c[3], z});
    }
    for (int i = 0; i < 4; ++i) {
        Vector2 a = c[i], b = c[(i + 1) % 4];
        add({a, 0}, {b, 0}, {b, depth});
        add({a, 0}, {b, depth}, {a, depth});
    }
    m->MarkDirty();
    return m;
}

class DemoScene : public ::testing::Test {
protected:
    static constexpr int W = 540, H = 960;

    void SetUp() override {
        ctx = GLContext::CreateOffscreen(W, H, 4);
        if (!ctx) GTEST_SKIP() << "no offscreen GL on this machine: " << GLContext::LastError();
        renderer = std::make_unique<GLRenderer>(*ctx);
    }
    void TearDown() override {
        world.Clear();
        renderer.reset();
        ctx.reset();
    }

    std::unique_ptr<GLContext> ctx;
    std::unique_ptr<GLRenderer> renderer;
    World world;
};

float TrenchX(float y) { return 2.2f * std::sin(y * 0.32f); }

TEST_F(DemoScene, SlabTrenchCrowdAndLabel) {
    Camera* cam =
        AddCamera(world, Vector3(0, 5, -26), Euler(Vector3(12, 0, 0)), Color(0.56f, 0.83f, 0.96f, 1));
    cam->fieldOfView = 50;

    // The slab: chunks of sand 1 unit high, each cut by the winding trench into a left and a right
    // piece.
    auto sand = std::make_shared<Material>(ShaderKind::Lit, Color(0.96f, 0.78f, 0.45f, 1), "Sand");
    const float halfWidth = 1.25f, depth = 1.6f;
    for (float y = -16; y < 14; y += 1.0f) {
        float a = TrenchX(y), b = TrenchX(y + 1);
        const Vector2 left[4] = {{-6, y}, {a - halfWidth, y}, {b - halfWidth, y + 1}, {-6, y + 1}};
        const Vector2 right[4] = {{a + halfWidth, y}, {6, y}, {6, y + 1}, {b + halfWidth, y + 1}};
        AddMesh(world, Prism(left, depth), sand, Vector3(0));
        AddMesh(world, Prism(right, depth), sand, Vector3(0));
    }
    // The trench floor, darker, just behind the slab.
    AddMesh(world, Mesh::Cube(), std::make_shared<Material>(ShaderKind::Lit, Color(0.80f, 0.55f, 0.30f, 1)),
            Vector3(0, -1, depth + 0.25f), Vector3(12, 30, 0.5f));

    // The crowd: capsule bodies and sphere heads, per-object colours of two shared materials.
    auto body = std::make_shared<Material>(ShaderKind::Lit, Color(1), "GuyBody");
    auto head = std::make_shared<Material>(ShaderKind::Lit, Color(1.0f, 0.86f, 0.72f, 1), "GuyHead");
    const Color shirts[] = {{0.95f, 0.30f, 0.35f, 1},
                            {0.25f, 0.55f, 0.95f, 1},
                            {0.30f, 0.80f, 0.45f, 1},
                            {0.98f, 0.72f, 0.15f, 1},
                            {0.65f, 0.40f, 0.90f, 1}};
    std::vector<Vector3> headSpots;
    int n = 0;
    for (float y = -10; y < 6; y += 1.15f)
        for (float dx : {-0.45f, 0.45f}) {
            if ((n % 3) == 2) {
                ++n;
                continue;
            }
            Vector3 p(TrenchX(y + 0.5f) + dx, y, depth * 0.5f);
            MeshRenderer* b = AddMesh(world, Mesh::Capsule(), body, p, Vector3(0.55f, 0.4f, 0.55f), "Guy");
            b->material()->SetColor(shirts[n % 5]);
            AddMesh(world, Mesh::Sphere(1), head, p + Vector3(0, 0.6f, -0.05f), Vector3(0.5f), "Head");
            headSpots.push_back(p + Vector3(0, 0.6f, -0.3f));
            ++n;
        }

    // Confetti a moment after a burst, above the crowd.
    GameObject* fx = world.CreateObject("Confetti");
    fx->transform()->SetPosition(Vector3(TrenchX(6.5f), 6.5f, -0.5f));
    auto* confetti = fx->AddComponent<ParticleSystem>();
    confetti->ApplyPreset(ParticlePreset::Confetti);
    confetti->Play();
    for (int i = 0; i < 20; ++i) confetti->Simulate(1.0f / 60.0f);

    // The title: white over a soft shadow, on the slab's face.
    TextLabel* title = nullptr;
    if (Font::Get(true)) {
        for (int pass = 0; pass < 2; ++pass) {
            GameObject* go = world.CreateObject(pass ? "Title" : "TitleShadow");
            go->transform()->SetPosition(
                Vector3(pass ? 0.0f : 0.08f, pass ? 9.6f : 9.52f, pass ? -0.2f : -0.1f));
            auto* label = go->AddComponent<TextLabel>();
            label->text = "BURROW";
            label->bold = true;
            label->size = 2.2f;
            label->color = pass ? Color(1, 1, 1, 1) : Color(0.45f, 0.25f, 0.1f, 0.6f);
            if (pass) title = label;
        }
    }

    RenderSystem system(world, *renderer);
    system.RenderFrame();
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ctx->ReadPixels(rgb));
    auto at = [&](Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        int x = static_cast<int>(s.x), y = H - 1 - static_cast<int>(s.y);
        size_t i = (static_cast<size_t>(y) * W + x) * 3;
        return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
    };

    // Heads are skin coloured wherever they stand; the slab is sand; the sky fills the top corner.
    for (Vector3 h : headSpots) {
        Rgb c = at(h);
        EXPECT_GT(c.r, c.b + 30) << "head at " << h.y << ": " << c;
    }
    Rgb slab = at(Vector3(-4.5f, -3, -0.01f));
    EXPECT_GT(slab.r, 200) << slab;
    EXPECT_GT(slab.r, slab.b + 60) << slab;
    EXPECT_TRUE(Near(Rgb{rgb[0], rgb[1], rgb[2]}, ToRgb(cam->backgroundColor)));
    // Some of the title's pixels are white.
    if (title) {
        int white = 0;
        Vector3 c = cam->WorldToScreenPoint(title->transform->position());
        Vector2 size = title->textSize();
        int halfW = static_cast<int>(size.x * 12), halfH = 30;
        for (int y = H - static_cast<int>(c.y) - halfH; y < H - static_cast<int>(c.y) + halfH; ++y)
            for (int x = static_cast<int>(c.x) - halfW; x < static_cast<int>(c.x) + halfW; ++x) {
                size_t i = (static_cast<size_t>(y) * W + x) * 3;
                white += rgb[i] > 245 && rgb[i + 1] > 245 && rgb[i + 2] > 245;
            }
        EXPECT_GT(white, 500);
    }
    // Chunks are a draw each (their own meshes); bodies and heads are one instanced draw each.
    EXPECT_LE(renderer->stats().drawCalls, 60 + 1 + 2 + 2 + 1);

    const char* dir = std::getenv("BURROW_SHOT_DIR");
    std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + "render_demo.png";
    EXPECT_TRUE(ctx->SavePNG(path)) << path;
}

}  // namespace
}  // namespace burrow::test
