/*
 * Checks how anchors, pivot, offsets and scale turn into screen rectangles. The world-based tests
 * build a canvas and boxes through MakeCanvas and Node, read the result with GetWorldRect or
 * LayoutOf, and compare it through ExpectRect. Inputs are canvas units with y up while expected
 * rectangles are pixels with y down, so a positive y offset gives a smaller expected y. No test
 * here runs a frame: a rectangle has to follow from the fields, screen size and scale as they
 * stand when it is asked for.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

// One box and where it must land. The size is added to the span between the anchors, so it is the
// full size only when both anchors coincide.
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expected;  // screen pixels, top-left origin
};

// The tolerance of a hundredth of a pixel absorbs float rounding in the scaled cases. The label is
// printed on failure, since the loops share these lines between all their cases.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class RectTransformTest : public UITest {};

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsOnTheReferenceScreen) {
    // Worked through on the 1080 x 1920 screen: "centre moved up" puts the pivot at (540 + 10, 960
    // - 100) = (550, 860), and half the size back from there is (450, 810). "stretch with margins"
    // spans the whole screen, so its width is 1080 - 40 = 1040 and the centred pivot splits the 40
    // into 20 on either side.
    const LayoutCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"centre moved up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 100},
         {200, 100},
         {450, 810, 200, 100}},
        {"pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {540, 860, 100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 30, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {970, 1860, 100, 50}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1040, 1860}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-100, 200}, {50, 100, 980, 200}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    };
    GameObject* canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        GameObject* go = Node(canvas, c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
        ExpectRect(go->GetComponent<RectTransform>()->GetWorldRect(), c.expected, c.what);
    }
}

TEST_F(RectTransformTest, ScalesFromTheReferenceResolutionToOtherScreens) {
    struct ScreenCase {
        const char* what;
        int w, h;
        float match;
        float scale;
        Rect topLeft, bottomRight;  // the two corner boxes of the first table
    };
    // A match of 0 takes the width ratio and 1 the height ratio, both against 1080 x 1920. The
    // blend is geometric: ratios 2 and 1 at 0.5 give 2^0.5 * 1^0.5 = 1.4142, where a plain average
    // would give 1.5. The far corner then sits (10 + 100) * 1.4142 = 155.563 pixels in from the
    // right edge.
    const ScreenCase cases[] = {
        {"half size", 540, 960, 0.0f, 0.5f, {10, 15, 50, 25}, {485, 930, 50, 25}},
        {"taller phone, match width", 1080, 2400, 0.0f, 1.0f, {20, 30, 100, 50}, {970, 2340, 100, 50}},
        {"tablet, match height", 1440, 1920, 1.0f, 1.0f, {20, 30, 100, 50}, {1330, 1860, 100, 50}},
        {"blend",
         2160,
         1920,
         0.5f,
         1.41421356f,
         {28.284f, 42.426f, 141.421f, 70.711f},
         {2160 - 155.563f, 1920 - 84.853f, 141.421f, 70.711f}},
    };
    GameObject* canvasGo = MakeCanvas();
    Canvas* canvas = canvasGo->GetComponent<Canvas>();
    RectTransform* tl =
        Node(canvasGo, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {0, 1})->GetComponent<RectTransform>();
    RectTransform* br =
        Node(canvasGo, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1, 0})->GetComponent<RectTransform>();
    for (const ScreenCase& c : cases) {
        // The same canvas and boxes are reused, so scale and rectangles must follow a resize
        // without being rebuilt.
        renderer.Resize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.what;
        ExpectRect(tl->GetWorldRect(), c.topLeft, c.what);
        ExpectRect(br->GetWorldRect(), c.bottomRight, c.what);
    }
}

TEST_F(RectTransformTest, LocalScaleGrowsAroundThePivotAndCarriesToChildren) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Node(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    GameObject* corner = Node(panel, {0, 1}, {0, 1}, {0, 0}, {50, 50}, {0, 1});
    GameObject* filler = world.CreateObject("NoRect", panel->transform());  // fills its parent
    ExpectRect(corner->GetComponent<RectTransform>()->GetWorldRect(), {440, 860, 50, 50}, "unscaled");

    // The panel covers 440..640 x 860..1060, and doubling it around its centre (540, 960) moves
    // its corner to (340, 760). The child is pinned to that corner, so it moves along and doubles
    // from 50 to 100.
    panel->transform()->SetLocalScale(Vector3(2, 2, 1));
    ExpectRect(panel->GetComponent<RectTransform>()->GetWorldRect(), {340, 760, 400, 400}, "panel");
    ExpectRect(corner->GetComponent<RectTransform>()->GetWorldRect(), {340, 760, 100, 100}, "child");
    ExpectRect(RectTransform::LayoutOf(filler->transform()).ScreenRect(), {340, 760, 400, 400}, "no rect");

    // A pulse on an off-centre pivot keeps that pivot still.
    RectTransform* rt = panel->GetComponent<RectTransform>();
    rt->pivot = Vector2(0, 0);  // the box now spans 540..740 x 760..960 on screen
    // The pivot is the bottom-left corner at (540, 960), so the box grows right and up: 200 * 1.5
    // = 300, and the top is 960 - 300 = 660.
    panel->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1));
    ExpectRect(rt->GetWorldRect(), {540, 660, 300, 300}, "pivot corner");
}

TEST_F(RectTransformTest, OffsetsRoundTrip) {
    // The component stands alone, without an object or a canvas, so offsets must not depend on a
    // parent. The uneven pivot would expose arithmetic that takes the pivot to be the centre.
    RectTransform rt;
    rt.pivot = Vector2(0.25f, 0.75f);
    rt.SetOffsets(Vector2(10, -20), Vector2(110, 30));
    EXPECT_EQ(rt.sizeDelta, Vector2(100, 50));
    EXPECT_EQ(rt.offsetMin(), Vector2(10, -20));
    EXPECT_EQ(rt.offsetMax(), Vector2(110, 30));
}
