// A push block that has settled over its hole reads as a closed hole: drawn offscreen through the
// game's own camera rig, the crate covers the hole's black pit at every frame of its settling and
// its count stays on the crate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AuthoredTree.h"
#include "ElementsTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel.h"
#include "game_flow/CameraManagement.h"
#include "level_elements/BlockPush.h"
#include "level_elements/Hole.h"

namespace burrow::testing {
namespace {

const Json& SceneNode(const std::string& name) {
    for (const Json& o : Assets::LoadJson("scenes/Game")["objects"])
        if (const Json* f = FindNamed(o, name)) return *f;
    throw std::runtime_error("scenes/Game has no " + name);
}

class PushBlockLookTest : public ElementsTest {
protected:
    static constexpr int W = 540, H = 960;

    void SetUp() override {
        ElementsTest::SetUp();
        ctx = GLContext::CreateOffscreen(W, H);
        if (!ctx) GTEST_SKIP() << "no offscreen GL on this machine: " << GLContext::LastError();
        renderer = std::make_unique<GLRenderer>(*ctx);
        render = std::make_unique<RenderSystem>(world, *renderer);
        InstantiateNode(SceneNode("Light"), "scenes/Game", nullptr, &world);
        rig = InstantiateNode(SceneNode("CameraRig"), "scenes/Game", nullptr, &world);
        camera = rig->GetComponentInChildren<Camera>();
        // The view stays where the test puts it rather than following a crowd.
        if (CameraManagement* follow = rig->GetComponent<CameraManagement>()) follow->SetEnabled(false);
    }
    void TearDown() override {
        world.Clear();
        render.reset();
        renderer.reset();
        ctx.reset();
        ElementsTest::TearDown();
    }

    void Draw() {
        render->RenderFrame();
        ASSERT_TRUE(ctx->ReadPixels(rgb));
    }
    // Where in a frame's pixels a world point is drawn (clamped to the screen).
    size_t PixelOf(Vector3 p) const {
        Vector3 s = camera->WorldToScreenPoint(p);
        int x = std::clamp(static_cast<int>(s.x), 0, W - 1),
            y = std::clamp(H - 1 - static_cast<int>(s.y), 0, H - 1);
        return (static_cast<size_t>(y) * W + x) * 3;
    }
    // The brightest channel where a world point is drawn in the last frame.
    int Brightness(Vector3 p) const {
        size_t i = PixelOf(p);
        return std::max({rgb[i], rgb[i + 1], rgb[i + 2]});
    }
    // The crate's wood: clearly warmer than it is blue, and not black.
    bool Crate(Vector3 p) const {
        size_t i = PixelOf(p);
        return rgb[i] >= 60 && int(rgb[i]) > int(rgb[i + 2]) + 30;
    }

    std::unique_ptr<GLContext> ctx;
    std::unique_ptr<GLRenderer> renderer;
    std::unique_ptr<RenderSystem> render;
    GameObject* rig = nullptr;
    Camera* camera = nullptr;
    std::vector<uint8_t> rgb;
};

TEST_F(PushBlockLookTest, ASettledBlockCoversItsHoleAndItsCountStaysOnTheCrate) {
    BlockPush* push = MakeElement<BlockPush>("PushBlock", Vector3(1.5f, 40.0f, 0.0f));
    ASSERT_NE(push->hole, nullptr);
    ASSERT_NE(push->countText, nullptr);
    ASSERT_NE(camera, nullptr);
    Transform* pitMesh = push->hole->transform->Find("Pit");
    ASSERT_NE(pitMesh, nullptr);
    // The centre of the hole's black disc, wherever it is drawn.
    const Vector3 hole = pitMesh->gameObject()->GetComponent<MeshRenderer>()->bounds().center;
    // The follow view looks down on the hole from a little behind it, as it does when the crowd is
    // at the block.
    rig->transform()->SetPosition(Vector3(0.0f, hole.y - 2.0f, 0.0f));
    // Points inside the pit, off its centre where the count lies.
    const float r = 0.4f;
    const Vector3 pit[] = {hole + Vector3(r, r, 0), hole + Vector3(-r, r, 0), hole + Vector3(r, -r, 0),
                           hole + Vector3(-r, -r, 0)};

    Draw();
    ASSERT_LT(Brightness(hole), 40) << "the open hole is drawn black";
    for (Vector3 p : pit) ASSERT_LT(Brightness(p), 40) << "the open hole is drawn black";

    // The block arrives (within 0.2 of its destination) and plays its settling.
    push->WallTransform->SetPosition(push->DistinationTransform->position() - Vector3(0.0f, 0.1f, 0.0f));
    Frame();
    ASSERT_TRUE(push->IsReached);
    for (int f = 0; f < 40; ++f) {
        Frame();
        Draw();
        for (Vector3 p : pit)
            EXPECT_TRUE(Crate(p)) << "frame " << f << " of the settling shows the pit at " << p.x - hole.x
                                  << ", " << p.y - hole.y << " from its centre";
        if (HasFailure()) break;
    }
    ASSERT_FALSE(push->wallCollider->enabled()) << "the block has settled";

    // Its count is drawn, on the crate rather than on black.
    Draw();
    const std::vector<uint8_t> with = rgb;
    const Bounds b = push->countText->bounds();
    push->countText->gameObject->SetActive(false);
    Draw();
    int changed = 0;
    for (int i = 0; i <= 8; ++i) {
        Vector3 p(Mathf::Lerp(b.min().x, b.max().x, i / 8.0f), b.center.y, b.center.z);
        size_t at = PixelOf(p);
        if (std::abs(int(with[at]) - int(rgb[at])) > 60) ++changed;
        EXPECT_TRUE(Crate(p)) << "the count's background at " << i << "/8 of its width is black";
    }
    EXPECT_GE(changed, 2) << "the count is not drawn";
}

}  // namespace
}  // namespace burrow::testing
