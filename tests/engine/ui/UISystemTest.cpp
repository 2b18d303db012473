/*
 * Checks which graphics take part in a frame, in what order, and which one a touch hits. Panels
 * carry their identity in the red channel, so DrawnOrder can read the draw order back from the
 * recorded triangles. Raycast is then asked about points where panels overlap, and its answer must
 * agree with what was drawn last there. Hiding, canvas sorting, groups and separate worlds are
 * each tried against these two views.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

class UISystemTest : public UITest {
protected:
    // The centre is a screen position even for nested panels, since Box subtracts the parent's
    // corner. That keeps the coordinates of the tests comparable across levels.
    Image* Panel(GameObject* parent, Vector2 centre, Vector2 size, float red) {
        Image* img = Box(parent, centre, size)->AddComponent<Image>();
        img->color = Color(red, 0, 0, 1);
        return img;
    }
    // The red channel of each primitive in the order drawn (every test panel is one quad).
    std::vector<float> DrawnOrder() {
        std::vector<float> order;
        const auto& tris = Draw();
        // Steps by two because a quad is two triangles. A panel drawn as anything other than a
        // plain quad would upset the count.
        for (size_t i = 0; i < tris.size(); i += 2) order.push_back(tris[i].v[0].color.r);
        return order;
    }
};

}  // namespace

TEST_F(UISystemTest, DrawsInHierarchyOrderAndSkipsInactive) {
    GameObject* canvas = MakeCanvas();
    Image* a = Panel(canvas, {540, 960}, {600, 600}, 0.1f);
    Image* b = Panel(a->gameObject, {500, 900}, {100, 100}, 0.2f);
    Panel(a->gameObject, {600, 1000}, {100, 100}, 0.3f);
    Panel(b->gameObject, {500, 900}, {50, 50}, 0.4f);
    // A parent comes first, then each child with its whole subtree, so 0.4 is drawn before its
    // parent's sibling 0.3. The values can be compared exactly because the colour passes through
    // unchanged.
    EXPECT_EQ(DrawnOrder(), (std::vector<float>{0.1f, 0.2f, 0.4f, 0.3f}));
    EXPECT_EQ(renderer.batches, 1);  // one texture, one draw call

    b->gameObject->SetActive(false);
    // Deactivating the object takes its child 0.4 away as well, unlike disabling the component
    // below.
    EXPECT_EQ(DrawnOrder(), (std::vector<float>{0.1f, 0.3f}));
    b->gameObject->SetActive(true);
    b->SetEnabled(false);  // a disabled graphic hides only itself
    EXPECT_EQ(DrawnOrder(), (std::vector<float>{0.1f, 0.4f, 0.3f}));
}

TEST_F(UISystemTest, CanvasesDrawBySortingOrder) {
    // Created in an order that differs from the sorting order, so drawing by creation would fail.
    GameObject* front = MakeCanvas(5);
    GameObject* back = MakeCanvas(-1);
    GameObject* middle = MakeCanvas(0);
    Panel(front, {540, 960}, {100, 100}, 0.9f);
    Panel(back, {540, 960}, {100, 100}, 0.1f);
    Panel(middle, {540, 960}, {100, 100}, 0.5f);
    EXPECT_EQ(DrawnOrder(), (std::vector<float>{0.1f, 0.5f, 0.9f}));
    // The topmost canvas is also hit first.
    EXPECT_EQ(UISystem::Raycast({540, 960})->color.r, 0.9f);
}

TEST_F(UISystemTest, HitTestRunsInReverseDrawOrder) {
    GameObject* canvas = MakeCanvas();
    Image* back = Panel(canvas, {540, 960}, {600, 600}, 0.1f);
    Image* lower = Panel(back->gameObject, {500, 960}, {200, 200}, 0.2f);
    Image* upper = Panel(back->gameObject, {600, 960}, {200, 200}, 0.3f);
    Image* child = Panel(lower->gameObject, {450, 960}, {40, 40}, 0.4f);
    // The lower panel spans x 400..600 and the upper one 500..700, so x = 550 lies in both.
    Vector2 overlap(550, 960);

    EXPECT_EQ(UISystem::Raycast(overlap), upper);     // later sibling on top
    EXPECT_EQ(UISystem::Raycast({450, 960}), child);  // a child above its parent
    // Still inside the lower panel but left of its child, which spans 430..470.
    EXPECT_EQ(UISystem::Raycast({420, 960}), lower);
    EXPECT_EQ(UISystem::Raycast({300, 700}), back);
    EXPECT_EQ(UISystem::Raycast({100, 100}), nullptr);  // nothing there
    // A panel that is no raycast target stays visible but lets the touch fall to whatever lies
    // beneath it.
    upper->raycastTarget = false;
    EXPECT_EQ(UISystem::Raycast(overlap), lower);
    upper->raycastTarget = true;
    upper->gameObject->SetActive(false);
    EXPECT_EQ(UISystem::Raycast(overlap), lower);
    canvas->SetActive(false);
    EXPECT_EQ(UISystem::Raycast(overlap), nullptr);
}

TEST_F(UISystemTest, CanvasGroupAlphaMultipliesDescendants) {
    GameObject* canvas = MakeCanvas();
    GameObject* group = Box(canvas, {540, 960}, {400, 400});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* inner = Panel(group, {540, 960}, {100, 100}, 1.0f);
    inner->color.a = 0.8f;
    GameObject* nested = Box(group, {540, 960}, {50, 50});
    nested->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* deep = Panel(nested, {540, 960}, {10, 10}, 0.5f);
    Image* outside = Panel(canvas, {100, 100}, {10, 10}, 0.2f);

    // Only the three panels draw, as the groups have no graphic. Inner gets 0.8 * 0.5 = 0.4, deep
    // gets 1 * 0.5 * 0.5 = 0.25 through both groups, and the one outside stays at 1. They start at
    // triangles 0, 2 and 4.
    const auto& tris = Draw();
    ASSERT_EQ(tris.size(), 6u);
    for (const UIVertex& v : tris[0].v) EXPECT_FLOAT_EQ(v.color.a, 0.4f);   // inner
    for (const UIVertex& v : tris[2].v) EXPECT_FLOAT_EQ(v.color.a, 0.25f);  // deep
    for (const UIVertex& v : tris[4].v) EXPECT_FLOAT_EQ(v.color.a, 1.0f);   // outside
    EXPECT_EQ(tris[2].v[0].color.r, deep->color.r);
    EXPECT_EQ(tris[4].v[0].color.r, outside->color.r);

    // blocksRaycasts off lets touches through the whole group.
    EXPECT_EQ(UISystem::Raycast({540, 960}), deep);
    // Set on the outer group alone, yet it also covers the nested group, whose own setting is
    // untouched. With nothing else at that point, the event system must report no GUI there
    // either.
    group->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(UISystem::Raycast({540, 960}), nullptr);
    EXPECT_FALSE(EventSystem::IsOverGui({540, 960}));
}

TEST_F(UISystemTest, OnlyTheCurrentWorldsCanvasesTakePart) {
    Panel(MakeCanvas(), {540, 960}, {100, 100}, 0.5f);
    // An empty world must give no hit even though a panel of the first world lies at that point.
    World other;
    EXPECT_EQ(UISystem::Raycast({540, 960}, &other), nullptr);
    EXPECT_NE(UISystem::Raycast({540, 960}, &world), nullptr);
}
