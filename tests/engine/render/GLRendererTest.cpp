// The GL backend drawing small known scenes offscreen, checked pixel by pixel.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace burrow::test {
namespace {

std::shared_ptr<Material> Unlit(Color c) { return std::make_shared<Material>(ShaderKind::Unlit, c); }

TEST_F(GLTest, ClearsToTheCameraBackground) {
    AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0.8f, 0.4f, 0.2f, 1));
    Draw();
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {W / 2, H / 2}})
        EXPECT_TRUE(Near(At(x, y), ToRgb(Color(0.8f, 0.4f, 0.2f, 1)))) << x << "," << y;
}

TEST_F(GLTest, UnlitQuadCoversItsProjectedRectangle) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -10));
    const Color red(0.9f, 0.1f, 0.2f, 1);
    AddMesh(world_, Mesh::Quad(), Unlit(red), Vector3(1, 0.5f, 0), Vector3(4, 2, 1));
    Draw();
    // The rectangle the camera maps the quad's corners to (bottom-left origin, flipped to rows).
    Vector3 lo = cam->WorldToScreenPoint(Vector3(-1, -0.5f, 0));
    Vector3 hi = cam->WorldToScreenPoint(Vector3(3, 1.5f, 0));
    int x0 = static_cast<int>(lo.x), x1 = static_cast<int>(hi.x);
    int top = H - static_cast<int>(hi.y), bottom = H - static_cast<int>(lo.y);
    ASSERT_GT(x1 - x0, 20);
    ASSERT_GT(bottom - top, 10);
    const Rgb bg = ToRgb(cam->backgroundColor), quad = ToRgb(red);
    for (int x = x0 + 2; x < x1 - 2; x += 3) {
        EXPECT_TRUE(Near(At(x, top + 2), quad)) << x;
        EXPECT_TRUE(Near(At(x, bottom - 2), quad)) << x;
        EXPECT_TRUE(Near(At(x, top - 3), bg)) << x;
        EXPECT_TRUE(Near(At(x, bottom + 2), bg)) << x;
    }
    for (int y = top + 2; y < bottom - 2; y += 3) {
        EXPECT_TRUE(Near(At(x0 + 2, y), quad)) << y;
        EXPECT_TRUE(Near(At(x1 - 2, y), quad)) << y;
        EXPECT_TRUE(Near(At(x0 - 3, y), bg)) << y;
        EXPECT_TRUE(Near(At(x1 + 2, y), bg)) << y;
    }
}

TEST_F(GLTest, InstancedCubesLandAtTheirPositionsInOneDrawCall) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -12));
    auto shared = Unlit(Color(1, 1, 1, 1));
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                            {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    const Vector3 spots[] = {{-4, 2, 0}, {0, 2, 0}, {4, 2, 0}, {-4, -2, 0}, {0, -2, 1}, {4, -2, -1}};
    for (int i = 0; i < 6; ++i)
        AddMesh(world_, Mesh::Cube(), shared, spots[i])->material()->SetColor(colors[i]);
    Draw();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(AtWorld(*cam, spots[i]), ToRgb(colors[i]))) << "cube " << i;
    // Copies that differ only in colour stay in their source's batch.
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().instances, 6);
    EXPECT_EQ(renderer_->stats().triangles, 6 * 12);
}

TEST_F(GLTest, LitCubeFacesTakeDifferentBrightness) {
    RenderSettings::Reset();
    Camera* cam = AddCamera(world_, Vector3(0, 6, -6), Euler(Vector3(45, 0, 0)), Color(0, 0, 0, 1));
    GameObject* light = world_.CreateObject("Light");
    light->transform()->SetRotation(Euler(Vector3(60, 30, 0)));  // from above, a little to the side
    light->AddComponent<Light>();
    MeshRenderer* cube =
        AddMesh(world_, Mesh::Cube(), std::make_shared<Material>(ShaderKind::Lit), Vector3(0), Vector3(3));
    cube->transform->SetRotation(Euler(Vector3(0, 35, 0)));
    Draw();
    // Centres of the top face and the two side faces the camera sees.
    Vector3 up = cube->transform->TransformPoint(Vector3(0, 0.5f, 0));
    Vector3 front = cube->transform->TransformPoint(Vector3(0, 0, -0.5f));
    Vector3 side = cube->transform->TransformPoint(Vector3(-0.5f, 0, 0));
    Rgb a = AtWorld(*cam, up), b = AtWorld(*cam, front), c = AtWorld(*cam, side);
    auto lum = [](Rgb p) { return p.r + p.g + p.b; };
    EXPECT_GT(lum(a), lum(b) + 20) << a << " " << b;
    EXPECT_GT(std::abs(lum(b) - lum(c)), 20) << b << " " << c;
    for (Rgb p : {a, b, c}) EXPECT_GT(lum(p), 60) << "wrap lighting keeps faces away from black: " << p;
}

TEST_F(GLTest, UIQuadIsDrawnOverTheSceneAtItsPixels) {
    AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    AddMesh(world_, Mesh::Quad(), Unlit(Color(0, 0, 1, 1)), Vector3(0), Vector3(100));  // fills the screen
    const Color c(0.2f, 0.8f, 0.4f, 1);
    UIVertex v[4] = {
        {{20, 10}, {0, 0}, c}, {{60, 10}, {1, 0}, c}, {{60, 40}, {1, 1}, c}, {{20, 40}, {0, 1}, c}};
    uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    Renderer::SubmitUI(nullptr, v, 4, idx, 6);
    // Half-transparent white over the blue scene blends to light blue.
    const Color half(1, 1, 1, 0.5f);
    UIVertex v2[4] = {{{100, 60}, {0, 0}, half},
                      {{140, 60}, {1, 0}, half},
                      {{140, 100}, {1, 1}, half},
                      {{100, 100}, {0, 1}, half}};
    Renderer::SubmitUI(nullptr, v2, 4, idx, 6);
    Draw();
    EXPECT_TRUE(Near(At(21, 11), ToRgb(c)));
    EXPECT_TRUE(Near(At(58, 38), ToRgb(c)));
    EXPECT_TRUE(Near(At(19, 11), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(At(61, 38), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(At(21, 9), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(At(21, 41), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(At(120, 80), Rgb{128, 128, 255}, 2));
    // Two untextured submissions in a row are one draw call.
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 1);
}

TEST_F(GLTest, UITextureIsSampledTimesVertexColour) {
    AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    // Left texel red, right texel white; nearest filtering keeps the halves sharp.
    const uint8_t px[8] = {255, 0, 0, 255, 255, 255, 255, 255};
    Texture* tex = Renderer::CreateTexture(2, 1, px, false);
    ASSERT_NE(tex, nullptr);
    const Color tint(1, 1, 0, 1);
    UIVertex v[4] = {
        {{0, 0}, {0, 0}, tint}, {{80, 0}, {1, 0}, tint}, {{80, 40}, {1, 1}, tint}, {{0, 40}, {0, 1}, tint}};
    uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
    Renderer::SubmitUI(tex, v, 4, idx, 6);
    Draw();
    EXPECT_TRUE(Near(At(10, 20), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(At(70, 20), Rgb{255, 255, 0}));
}

TEST_F(GLTest, MeshChangedInPlaceRedrawsWithItsNewShape) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    auto mesh = std::make_shared<Mesh>("Strip");
    mesh->SetVertices({{-4, -1, 0}, {-2, -1, 0}, {-2, 1, 0}, {-4, 1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    AddMesh(world_, mesh, Unlit(Color(1, 1, 1, 1)), Vector3(0));
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-3, 0, 0)), Rgb{255, 255, 255}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(3, 0, 0)), Rgb{0, 0, 0}));
    const int allocations = renderer_->uploadStats().meshReallocations;

    // Same sizes: the same buffers take the new content.
    mesh->SetVertices({{2, -1, 0}, {4, -1, 0}, {4, 1, 0}, {2, 1, 0}});
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-3, 0, 0)), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(3, 0, 0)), Rgb{255, 255, 255}));
    EXPECT_EQ(renderer_->uploadStats().meshReallocations, allocations);

    // Arrays written directly, then MarkDirty (as the extrusion does): twice the triangles.
    mesh->vertices = {{-4, -1, 0}, {-2, -1, 0}, {-2, 1, 0}, {-4, 1, 0},
                      {2, -1, 0},  {4, -1, 0},  {4, 1, 0},  {2, 1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh->MarkDirty();
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-3, 0, 0)), Rgb{255, 255, 255}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(3, 0, 0)), Rgb{255, 255, 255}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(0, 0, 0)), Rgb{0, 0, 0}));
    EXPECT_EQ(renderer_->stats().triangles, 4);

    // Emptied: nothing drawn, nothing refused.
    mesh->Clear();
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-3, 0, 0)), Rgb{0, 0, 0}));
    EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

TEST_F(GLTest, MeshWithABadIndexIsSkippedNotCrashed) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    auto mesh = std::make_shared<Mesh>("Broken");
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    mesh->triangles = {0, 1, 7};
    mesh->MarkDirty();
    AddMesh(world_, mesh, Unlit(Color(1, 1, 1, 1)), Vector3(0));
    AddMesh(world_, Mesh::Quad(), Unlit(Color(0, 1, 0, 1)), Vector3(3, 0, 0));
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(3, 0, 0)), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(0.5f, -0.5f, 0)), Rgb{0, 0, 0}));
}

TEST_F(GLTest, TransparentObjectsBlendBackToFront) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    auto red = std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(1, 0, 0, 0.5f));
    auto green = std::make_shared<Material>(ShaderKind::UnlitTransparent, Color(0, 1, 0, 0.5f));
    // Added near first: drawn in that order, the far one would paint over the near one.
    AddMesh(world_, Mesh::Quad(), green, Vector3(0, 0, -1), Vector3(4));
    AddMesh(world_, Mesh::Quad(), red, Vector3(0, 0, 1), Vector3(4));
    Draw();
    // Far red over black, then near green over that: (0.25, 0.5, 0).
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(0, 0, 0)), Rgb{64, 128, 0}, 3));
}

TEST_F(GLTest, OpaqueDepthHidesWhatIsBehind) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    AddMesh(world_, Mesh::Quad(), Unlit(Color(0, 0, 1, 1)), Vector3(0, 0, -1), Vector3(2));
    AddMesh(world_, Mesh::Quad(), Unlit(Color(1, 0, 0, 1)), Vector3(0, 0, 2), Vector3(6));
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(0, 0, 0)), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(2.5f, 0, 2)), Rgb{255, 0, 0}));
}

TEST_F(GLTest, SpriteShowsItsTextureRectangleInColour) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    // 2x2: top row red, green; bottom row blue, fully transparent.
    const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    Texture* tex = Renderer::CreateTexture(2, 2, px, false);
    GameObject* go = world_.CreateObject("Sprite");
    auto* s = go->AddComponent<SpriteRenderer>();
    s->sprite.texture = tex;
    s->size = Vector2(4, 4);
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-1, 1, 0)), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(1, 1, 0)), Rgb{0, 255, 0}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-1, -1, 0)), Rgb{0, 0, 255}));
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(1, -1, 0)), Rgb{0, 0, 0}));
    // Only the top-right texel, tinted half grey.
    s->sprite.rect = Vector4(0.5f, 0, 0.5f, 0.5f);
    s->color = Color(0.5f, 0.5f, 0.5f, 1);
    Draw();
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(-1, -1, 0)), Rgb{0, 128, 0}));
}

TEST_F(GLTest, CameraDepthOrdersPassesAndDepthOnlyClearKeepsColour) {
    Camera* back = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0.5f, 0, 0, 1));
    Camera* front = AddCamera(world_, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 0.5f, 0, 1));
    back->depth = -1;
    front->depth = 1;
    front->clearFlags = CameraClearFlags::Depth;
    front->cullingMask = 1u << 5;
    back->cullingMask = ~(1u << 5);
    MeshRenderer* q = AddMesh(world_, Mesh::Quad(), Unlit(Color(1, 1, 1, 1)), Vector3(0), Vector3(2));
    q->gameObject->layer = 5;
    Draw();
    // The back camera's colour survives the front camera's depth-only clear; only the front camera
    // draws layer 5.
    EXPECT_TRUE(Near(At(2, 2), Rgb{128, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(*front, Vector3(0)), Rgb{255, 255, 255}));
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST(GLContextTest, OffscreenTargetHasTheAskedSizeAndWritesAPng) {
    auto ctx = GLContext::CreateOffscreen(37, 23, 4);
    if (!ctx) GTEST_SKIP() << "no offscreen GL on this machine: " << GLContext::LastError();
    EXPECT_EQ(ctx->Size(), glm::ivec2(37, 23));
    GLRenderer r(*ctx);
    World w;
    AddCamera(w, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(1, 0, 0, 1));
    RenderSystem(w, r).RenderFrame();
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ctx->ReadPixels(rgb));
    ASSERT_EQ(rgb.size(), 37u * 23u * 3u);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    std::string path = ::testing::TempDir() + "render_ctx_test.png";
    EXPECT_TRUE(ctx->SavePNG(path));
    EXPECT_FALSE(ctx->SavePNG("/nonexistent-dir/x.png"));
    std::remove(path.c_str());
}

TEST(GLContextTest, EmptySizeIsRefusedWithAReason) {
    EXPECT_EQ(GLContext::CreateOffscreen(0, 10), nullptr);
    EXPECT_NE(GLContext::LastError().find("0x10"), std::string::npos) << GLContext::LastError();
}

}  // namespace
}  // namespace burrow::test

namespace burrow::test {
namespace {

// Runs only where a display exists (for instance under xvfb-run); headless machines skip it.
TEST(GLContextTest, WindowGivesADrawableOfItsSize) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    auto ctx = GLContext::CreateWindow("burrow-test", 64, 48, false);
    ASSERT_NE(ctx, nullptr) << GLContext::LastError();
    EXPECT_NE(ctx->sdlWindow(), nullptr);
    EXPECT_EQ(ctx->Size(), glm::ivec2(64, 48));
    GLRenderer r(*ctx);
    World w;
    AddCamera(w, Vector3(0, 0, -10), Quaternion(1, 0, 0, 0), Color(0, 1, 0, 1));
    RenderSystem(w, r).RenderFrame();
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(ctx->ReadPixels(rgb));
    EXPECT_TRUE(Near(Rgb{rgb[0], rgb[1], rgb[2]}, Rgb{0, 255, 0}));
    ctx->SwapBuffers();
}

}  // namespace
}  // namespace burrow::test

namespace burrow::test {
namespace {

// The first frame of a big scene outgrows the instance buffer part way through its draws; the
// draws before and after the growth still land where they belong, as in every later frame.
TEST_F(GLTest, InstanceBufferGrowingMidFrameKeepsEveryDraw) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -12), Quaternion(1, 0, 0, 0), Color(0, 0, 0, 1));
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    const Vector3 spots[] = {{-4, 2, 0}, {4, 2, 0}, {-4, -2, 0}, {4, -2, 0}};
    // Each colour its own material and so its own draw, some before the crowd, some after.
    for (int i = 0; i < 4; ++i) AddMesh(world_, Mesh::Cube(), Unlit(colors[i]), spots[i]);
    auto crowd = Unlit(Color(1, 1, 1, 1));
    for (int i = 0; i < 1500; ++i)
        AddMesh(world_, Mesh::Quad(), crowd, Vector3(-2.0f + (i % 40) * 0.1f, -1.9f + (i / 40) * 0.1f, 0),
                Vector3(0.1f));
    Draw();
    const std::vector<uint8_t> first = pixels_;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(AtWorld(*cam, spots[i]), ToRgb(colors[i]))) << "cube " << i;
    EXPECT_TRUE(Near(AtWorld(*cam, Vector3(0.05f, 0.05f, 0)), Rgb{255, 255, 255}));
    EXPECT_EQ(renderer_->stats().instances, 1504);
    Draw();
    EXPECT_TRUE(first == pixels_) << "the first frame differs from the second";
}

// A wavy prism of its own for each seed, like a field chunk: small, one object per mesh.
std::shared_ptr<Mesh> Pebble(int seed) {
    auto m = std::make_shared<Mesh>("Pebble");
    const int k = 24;
    for (float z : {0.0f, 0.6f}) {
        int base = m->vertexCount();
        for (int i = 0; i < k; ++i) {
            float a = 2.0f * Mathf::PI * i / k, r = 0.5f + 0.1f * std::sin(a * 3.0f + seed);
            m->vertices.push_back(Vector3(std::cos(a) * r, std::sin(a) * r * 0.7f, z));
        }
        for (int i = 1; i + 1 < k; ++i) m->triangles.insert(m->triangles.end(), {base, base + i, base + i + 1});
    }
    for (int i = 0; i < k; ++i) {
        int j = (i + 1) % k;
        m->triangles.insert(m->triangles.end(), {i, j, k + j, i, k + j, k + i});
    }
    m->MarkDirty();
    return m;
}

// Meshes of one material drawn once each are merged into one call, and the picture is the one
// their own calls draw: pixel for pixel, lit, turned and overlapping.
TEST_F(GLTest, MergedSmallMeshesDrawThePictureOfTheirOwnCalls) {
    Camera* cam = AddCamera(world_, Vector3(0, 0, -9));
    auto sand = std::make_shared<Material>(ShaderKind::Lit, Color(0.96f, 0.78f, 0.45f, 1));
    std::vector<MeshRenderer*> pebbles;
    for (int i = 0; i < 30; ++i) {
        MeshRenderer* r = AddMesh(world_, Pebble(i), sand, Vector3((i % 6) * 1.1f - 2.8f, (i / 6) * 0.8f - 1.6f, 0));
        r->transform->SetRotation(Euler(Vector3(10.0f * i, 7.0f * i, 3.0f * i)));
        pebbles.push_back(r);
    }
    Draw();
    const std::vector<uint8_t> merged = pixels_;
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_EQ(renderer_->stats().instances, 30);
    // Nothing changed: the merged mesh is drawn again without being rebuilt or sent again.
    const int uploads = renderer_->uploadStats().meshUploads;
    Draw();
    EXPECT_EQ(renderer_->uploadStats().meshUploads, uploads);
    EXPECT_TRUE(merged == pixels_);
    // Each its own material (a property the shader ignores), so each its own call.
    for (int i = 0; i < 30; ++i) pebbles[i]->material()->SetFloat("_Apart", static_cast<float>(i));
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 30);
    int differing = 0, worst = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
        int d = std::abs(static_cast<int>(merged[i]) - static_cast<int>(pixels_[i]));
        differing += d > 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1);
    EXPECT_LE(differing, static_cast<int>(merged.size() / 1000)) << "of " << merged.size() << " channels";
    // Moving one pebble rebuilds the merged mesh where it now stands.
    for (auto* p : pebbles) p->SetSharedMaterial(sand);
    const Rgb background = AtWorld(*cam, Vector3(0, 3.0f, 0));
    pebbles[0]->transform->SetPosition(Vector3(0, 3.0f, 0));
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
    EXPECT_FALSE(Near(AtWorld(*cam, Vector3(0, 3.0f, 0)), background, 10));
}

// Meshes made and dropped frame after frame leave no GPU buffers behind.
TEST_F(GLTest, MeshesComingAndGoingHoldABoundedNumberOfBuffers) {
    AddCamera(world_, Vector3(0, 0, -10));
    auto mat = Unlit(Color(1, 1, 1, 1));
    AddMesh(world_, Mesh::Cube(), mat, Vector3(2, 0, 0));
    for (int frame = 0; frame < 200; ++frame) {
        auto mesh = std::make_shared<Mesh>("Passing");
        mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2});
        MeshRenderer* r = AddMesh(world_, mesh, mat, Vector3(-2, 0, 0));
        mesh.reset();
        system_->RenderFrame();
        world_.DestroyImmediate(r->gameObject);
    }
    EXPECT_LE(renderer_->gpuMeshCount(), 2);
    EXPECT_EQ(renderer_->framesDrawn(), 200);
}

}  // namespace
}  // namespace burrow::test
