// The overlay through the real GL backend: what the draw list says is what lands on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"

using namespace burrow;

namespace {

// No shape in these tests uses this colour, so a pixel that differs from it must have been drawn
// on.
const Color kBackground(0.1f, 0.2f, 0.3f, 1.0f);

// Owns a world, an offscreen GL context and the renderer between them. A test calls Open once with
// its size, builds nodes under the canvas, then calls Draw before it reads any pixel.
class GLPixelTest : public ::testing::Test {
protected:
    // Called from the test rather than from SetUp, because each test picks its own screen size.
    void Open(int w, int h) {
        W = w;
        H = h;
        ctx = GLContext::CreateOffscreen(w, h);
        if (!ctx) GTEST_SKIP() << "no offscreen GL on this machine: " << GLContext::LastError();
        // Each layer is built on the one before, context, renderer, render system, and TearDown
        // releases them in reverse.
        renderer = std::make_unique<GLRenderer>(*ctx);
        system = std::make_unique<RenderSystem>(world, *renderer);
        World::SetCurrent(&world);
        world.AddSubsystem(system.get());
        RegisterUISubsystem(world);
        GameObject* cam = world.CreateObject("Camera");
        cam->AddComponent<Camera>()->backgroundColor = kBackground;
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The objects go first, while the render system and the GL context still exist. Left to
        // the members' own destruction order, the world would outlive both, as it is declared
        // before them.
        world.Clear();
        system.reset();
        renderer.reset();
        ctx.reset();
    }
    void Draw() {
        world.Frame(1.0f / 60.0f);
        // Refreshes the copy that At and IsBackground read; changes to the scene do not show there
        // until the next Draw.
        ASSERT_TRUE(ctx->ReadPixels(pixels));
    }
    Vector3 At(int x, int y) const {
        // Three bytes a pixel, rows packed without padding, row 0 at the top as in UI rects. At
        // width 540 the pixel (10, 2) starts at (2 * 540 + 10) * 3 = 3270.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 3;
        return Vector3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }
    // 0.02 is about five steps of 255, enough to absorb the rounding to 8 bits. The conversion to
    // Vector3 drops the alpha.
    bool IsBackground(int x, int y) const { return glm::length(At(x, y) - Vector3(kBackground)) < 0.02f; }
    // A node in reference pixels: anchored at the canvas's top-left, `pos` its top-left corner.
    GameObject* Node(GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* go = world.CreateObject("Node", parent->transform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = Vector2(0, 1);
        rt->pivot = Vector2(0, 1);
        // Anchored positions grow upward while `pos` counts down from the top, so y changes sign.
        rt->anchoredPosition = Vector2(pos.x, -pos.y);
        rt->sizeDelta = size;
        return go;
    }
    Text* Label(GameObject* parent, Vector2 pos, Vector2 size, const std::string& s, float fontSize,
                bool bold) {
        Text* t = Node(parent, pos, size)->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->bold = bold;
        t->alignment = TextAnchor::MiddleCenter;
        return t;
    }

    int W = 0, H = 0;
    World world;
    std::unique_ptr<GLContext> ctx;
    std::unique_ptr<GLRenderer> renderer;
    std::unique_ptr<RenderSystem> system;
    GameObject* canvas = nullptr;
    std::vector<uint8_t> pixels;
};

}  // namespace

TEST_F(GLPixelTest, TextInkStaysInItsLabelAndAHalfFilledImageColoursHalfItsRect) {
    Open(540, 960);  // half the reference: the canvas scales by 0.5
    Text* label = Label(canvas, {100, 100}, {600, 200}, "Level 3", 120, true);
    Image* bar = Node(canvas, {140, 1200}, {800, 200})->AddComponent<Image>();
    bar->color = Color(1, 0, 0, 1);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    Draw();

    Rect textRect = label->GetWorldRect();
    // The reference rect 100, 100, 600 x 200 at a scale of 0.5.
    EXPECT_EQ(textRect, Rect(50, 50, 300, 100));
    int ink = 0, stray = 0;
    // Stops at row 500, well above the bar that begins at row 600, so the bar cannot count as
    // stray ink.
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < W; ++x) {
            if (IsBackground(x, y)) continue;
            // Pixels are tested at their centres, so one on the rect's border belongs clearly to
            // one side.
            if (textRect.Contains(Vector2(x + 0.5f, y + 0.5f)))
                ++ink;
            else
                ++stray;
        }
    EXPECT_GT(ink, 2000);  // bold 60-pixel glyphs
    EXPECT_EQ(stray, 0);

    Rect barRect = bar->GetWorldRect();  // 70..470 x 600..700
    int red = 0;
    for (int y = static_cast<int>(barRect.yMin()); y < static_cast<int>(barRect.yMax()); ++y)
        for (int x = static_cast<int>(barRect.xMin()); x < static_cast<int>(barRect.xMax()); ++x) {
            bool isRed = glm::length(At(x, y) - Vector3(1, 0, 0)) < 0.02f;
            red += isRed;
            // The centre is x 270: pixel 269 has its middle at 269.5 and must be red, pixel 270
            // must not.
            bool leftHalf = x + 0.5f < barRect.center().x;
            if (leftHalf != isRed) ADD_FAILURE() << "pixel " << x << "," << y;
            // Leaves at the first wrong pixel instead of reporting up to 40000 of them. It also
            // stops here if an earlier check in the test has failed.
            if (::testing::Test::HasFailure()) return;
        }
    // Half of 400 x 100, that is 20000 pixels.
    EXPECT_EQ(red, static_cast<int>(barRect.width * barRect.height / 2));
}

TEST_F(GLPixelTest, SampleStartScreen) {
    // At this size the canvas scale is 1, so reference pixels are screen pixels in the checks
    // below.
    Open(1080, 1920);
    Label(canvas, {0, 260}, {1080, 200}, "Level 3", 150, true);

    // The progress strip: two levels passed, the current one, two ahead.
    for (int i = 0; i < 5; ++i) {
        // Five cells of 120 with gaps of 50 run from x 140 to 940, leaving equal margins on a
        // width of 1080.
        GameObject* cell = Node(canvas, {140.0f + i * 170.0f, 560}, {120, 120});
        Image* img = cell->AddComponent<Image>();
        img->cornerRadius = 30;
        img->color = i < 2    ? Color(0.35f, 0.8f, 0.4f, 1)
                     : i == 2 ? Color(1, 0.8f, 0.2f, 1)
                              : Color(1, 1, 1, 0.35f);
        Text* n = Label(cell, {0, 0}, {120, 120}, std::to_string(i + 1), 60, true);
        n->color = i == 2 ? Color(0.3f, 0.2f, 0, 1) : Color(1, 1, 1, 1);
        // The pivot is the top-left corner, so the cell grows to the right and down, from 480..600
        // to 480..618, and its number grows with it.
        if (i == 2) cell->transform()->SetLocalScale(Vector3(1.15f, 1.15f, 1));
    }
    GameObject* sliderGo = Node(canvas, {140, 740}, {800, 24});
    Image* track = sliderGo->AddComponent<Image>();
    track->color = Color(0, 0, 0, 0.3f);
    track->cornerRadius = 12;
    GameObject* fill = Node(sliderGo, {0, 0}, {0, 0});
    Image* fillImg = fill->AddComponent<Image>();
    fillImg->color = Color(1, 0.8f, 0.2f, 1);
    fillImg->cornerRadius = 12;
    Slider* slider = sliderGo->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    // With no size or offset of its own, the fill is exactly the span between its anchors, which
    // the slider moves.
    fill->GetComponent<RectTransform>()->sizeDelta = Vector2(0, 0);
    fill->GetComponent<RectTransform>()->anchoredPosition = Vector2(0, 0);
    slider->SetValue(0.5f);

    // A timer dial, to show the radial fill.
    Image* dial = Node(canvas, {465, 900}, {150, 150})->AddComponent<Image>();
    // A radius of half the side turns the square into a disc; the 0.7 fill then leaves a sector of
    // 252 degrees.
    dial->cornerRadius = 75;
    dial->color = Color(1, 1, 1, 0.9f);
    dial->fillMethod = FillMethod::Radial360;
    dial->fillAmount = 0.7f;

    // The big button: a darker rim under a lighter face, both rounded.
    GameObject* shadow = Node(canvas, {190, 1512}, {700, 220});
    Image* rim = shadow->AddComponent<Image>();
    rim->color = Color(0.75f, 0.35f, 0.05f, 1);
    rim->cornerRadius = 110;
    GameObject* button = Node(canvas, {190, 1490}, {700, 220});
    Image* face = button->AddComponent<Image>();
    face->color = Color(1, 0.55f, 0.1f, 1);
    face->cornerRadius = 110;
    Label(button, {0, 0}, {700, 220}, "TAP TO PLAY", 84, true);
    Draw();

    // The title is drawn; the button face shows its colour between the letters' rows.
    int title = 0;
    // Row 360 is the middle of the title's 260..460, where it crosses the letters.
    for (int x = 0; x < W; ++x) title += !IsBackground(x, 360);
    EXPECT_GT(title, 100);
    // A point 40 pixels in from the face's left end, at half its height.
    EXPECT_LT(glm::length(At(230, 1600) - Vector3(1, 0.55f, 0.1f)), 0.03f);
    // 5 pixels in from the face's corner. The arc's centre is (300, 1600), about 148 away, well
    // beyond the radius of 110; the rim's arc is further still.
    EXPECT_TRUE(IsBackground(195, 1495)) << "the rounded corner leaves the background showing";

    // Kept for a look by eye: BURROW_SHOTS_DIR picks the folder, else the build's bin folder.
    const char* dir = std::getenv("BURROW_SHOTS_DIR");
    std::filesystem::path out = std::filesystem::path(dir ? dir : BURROW_BIN_DIR) / "ui_demo.png";
    // Does nothing if the folder is already there.
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(ctx->SavePNG(out.string()));
}
