/*
 * Sends pointer events to buttons, toggles, sliders and a paged scroll view, then checks their
 * values, tints and callbacks. Each test builds its objects under a fresh canvas and calls the
 * static EventSystem with a pointer id and a point in screen pixels, y growing downward. The order
 * of press, move and release matters: a button decides on a click only at the release, while a
 * slider already changes at the press. Button clicks add up in one counter on the fixture, so
 * later checks in a test either reset it or expect the running total.
 */
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace burrow;
using namespace burrow::testkit;

namespace {

class ControlsTest : public UITest {
protected:
    // A 300 x 100 button centred at (540, 960): x 390..690, y 910..1010.
    Button* MakeButton(GameObject* parent) {
        GameObject* go = Box(parent, {540, 960}, {300, 100});
        go->AddComponent<Image>();
        Button* b = go->AddComponent<Button>();
        // The handler captures the fixture, so clicks from any button made here land in the same
        // counter.
        b->onClick.Add(this, [this] { ++clicks; });
        return b;
    }
    int clicks = 0;
};

}  // namespace

TEST_F(ControlsTest, ButtonClicksOnlyWhenPressedAndReleasedInside) {
    MakeButton(MakeCanvas());
    struct TapCase {
        Vector2 down, up;
        bool clicks;
    };
    // The second case travels 298 pixels across and 98 down and still clicks: distance alone does
    // not cancel a press, leaving the button does. The last two show that both ends of the gesture
    // have to be inside.
    const TapCase cases[] = {
        {{540, 960}, {540, 960}, true},     // centre
        {{391, 911}, {689, 1009}, true},    // corner to corner, still inside
        {{389, 960}, {389, 960}, false},    // just left of it
        {{540, 1011}, {540, 1011}, false},  // just below it
        {{540, 960}, {700, 960}, false},    // dragged off before release
        {{700, 960}, {540, 960}, false},    // pressed outside, released inside
    };
    for (const TapCase& c : cases) {
        // All cases share one button, so the count starts again for each.
        clicks = 0;
        EventSystem::PointerDown(0, c.down);
        EXPECT_EQ(clicks, 0) << "a click never fires on the press";
        EventSystem::PointerMove(0, c.up);
        EventSystem::PointerUp(0, c.up);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0)
            << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
}

TEST_F(ControlsTest, NotInteractableButtonsNeitherClickNorLookEnabled) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas);
    b->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    // Compared right after an explicit refresh, so the check does not depend on a frame having run
    // since the flag changed.
    b->RefreshTint();
    EXPECT_EQ(b->targetGraphic->tint, b->disabledColor);

    // Turned off while held: the release does nothing.
    b->interactable = true;
    EventSystem::PointerDown(0, {540, 960});
    b->interactable = false;
    EventSystem::PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 0);

    // A group above can lock it too.
    b->interactable = true;
    // The button's own flag is true again here, so only the group on the canvas can be what makes
    // IsInteractable return false.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());
}

TEST_F(ControlsTest, CoveringPanelBlocksTheButton) {
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas);
    // Added to the canvas after the button, so it lies on top; it spans y 760..1160 and hides the
    // button's 910..1010 completely.
    Image* cover = Box(canvas, {540, 960}, {1080, 400})->AddComponent<Image>();
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    cover->raycastTarget = false;  // a see-through decoration does not
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // A panel that appears between press and release takes the release.
    cover->raycastTarget = true;
    // Inactive at the press, the panel lets the button take it. Once active it is the topmost hit
    // at the release, so the press and the release land on different objects and the total stays
    // at 1 from the earlier tap.
    cover->gameObject->SetActive(false);
    EventSystem::PointerDown(0, {540, 960});
    cover->gameObject->SetActive(true);
    EventSystem::PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonLooksPressedWhileTheFingerIsOnIt) {
    Button* b = MakeButton(MakeCanvas());
    b->pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    // Never assigned in these tests: MakeButton adds the Image before the Button, and the button
    // is expected to have picked it up from its own object.
    Graphic* g = b->targetGraphic;
    ASSERT_NE(g, nullptr);
    EventSystem::PointerDown(0, {540, 960});
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(g->tint, b->pressedColor);
    const auto& tris = Draw();
    ASSERT_FALSE(tris.empty());
    // The tint has to reach the drawn vertices, not just the field on the graphic.
    EXPECT_FLOAT_EQ(tris[0].v[0].color.r, 0.5f);
    // x 800 is past the right edge at 690. The button stops looking pressed but keeps the press,
    // so coming back darkens it again and the release still clicks.
    EventSystem::PointerMove(0, {800, 960});
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(g->tint, b->normalColor);
    EventSystem::PointerMove(0, {540, 960});
    EXPECT_EQ(g->tint, b->pressedColor);
    EventSystem::PointerUp(0, {540, 960});
    EXPECT_EQ(g->tint, b->normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ClickOnAChildGraphicReachesTheButtonAbove) {
    Button* b = MakeButton(MakeCanvas());
    b->GetComponent<Image>()->raycastTarget = false;
    // This child covers x 490..590 and y 935..985 and is now the only thing a tap can hit. It has
    // no handler of its own, so the click has to travel up to the parent.
    Box(b->gameObject, {540, 960}, {100, 50})->AddComponent<Image>();  // the label's backdrop
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Tap({420, 960});  // on the button but off its only raycast target
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ButtonDestroyedWhileHeldIsForgotten) {
    Button* b = MakeButton(MakeCanvas());
    EventSystem::PointerDown(0, {540, 960});
    // The object is gone before the release, while pointer 0 is still down on it.
    world.DestroyImmediate(b->gameObject);
    EventSystem::PointerUp(0, {540, 960});  // must not touch the freed button
    EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    GameObject* go = Box(MakeCanvas(), {540, 960}, {100, 100});
    go->AddComponent<Image>();
    Image* check = Box(go, {540, 960}, {50, 50})->AddComponent<Image>();
    // The check mark sits over the toggle's centre, where the taps land, so it is taken out of hit
    // testing.
    check->raycastTarget = false;
    Toggle* t = go->AddComponent<Toggle>();
    t->graphic = check;
    // Called after the graphic is assigned, so the check mark is hidden along with the value, and
    // before the listener is added.
    t->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    t->onValueChanged.Add(this, [&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(check->enabled());
    Tap({540, 960});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    Tap({540, 960});
    Tap({10, 10});      // elsewhere
    t->SetIsOn(false);  // unchanged: no event
    // The two taps on the toggle give true, then false. The tap elsewhere and the call that sets
    // the same value add no entry.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->enabled());
}

TEST_F(ControlsTest, SliderFollowsTheFingerAcrossItsSlideArea) {
    // Slider 500 wide centred on screen (x 290..790), a fill area and a handle area as children.
    GameObject* go = Box(MakeCanvas(), {540, 960}, {500, 40});
    go->AddComponent<Image>();
    // Both areas stretch over the whole slider, so a fraction of the slider's width is the same
    // fraction of theirs.
    GameObject* fillArea = Node(go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* fill = Node(fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    GameObject* handleArea = Node(go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* handle = Node(handleArea, {0, 0}, {0, 1}, {0, 0}, {40, 0});
    handle->AddComponent<Image>();
    Slider* s = go->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>();
    std::vector<float> changes;
    s->onValueChanged.Add(this, [&](float v) { changes.push_back(v); });

    // (415 - 290) / 500 = 0.25. The press alone sets the value, and the fill's right anchor
    // follows it, giving a width of 0.25 * 500 = 125.
    EventSystem::PointerDown(0, {290 + 125, 960});
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.25f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->GetWorldRect().width, 125.0f, 0.01f);
    // 400 / 500 = 0.8; only x counts once the drag has begun, so y 1300 changes nothing.
    EventSystem::PointerMove(0, {290 + 400, 1300});  // off the bar vertically still drags
    EXPECT_FLOAT_EQ(s->value(), 0.8f);
    EventSystem::PointerMove(0, {2000, 960});  // past the end clamps
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    EventSystem::PointerUp(0, {2000, 960});
    // One entry for each changed value: the release at the last position repeats 1.0 and reports
    // nothing.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.8f, 1.0f}));

    struct WholeCase {
        float x;
        float value;
    };
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    // Over 0..10 these points give 4.7, 4.4, 0.02 and 9.98 before rounding, hence 5, 4, 0 and 10.
    // The ends can thus be reached without hitting the exact edge pixel.
    for (WholeCase c : {WholeCase{290 + 0.47f * 500, 5}, {290 + 0.44f * 500, 4}, {291, 0}, {789, 10}}) {
        EventSystem::PointerDown(0, {c.x, 960});
        EventSystem::PointerUp(0, {c.x, 960});
        EXPECT_EQ(s->value(), c.value) << c.x;
    }
    s->SetValue(7.6f);  // code is rounded the same way
    EXPECT_EQ(s->value(), 8.0f);
    // Derived from the rounded value: 8 / 10, not 7.6 / 10.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.8f);
}

TEST_F(ControlsTest, ScrollViewSnapsToTheNearestPage) {
    GameObject* canvas = MakeCanvas();
    GameObject* view = Node(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    view->AddComponent<Image>()->color.a = 0.0f;  // catches drags between cases
    GameObject* content = Node(view, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    Button* onPage0 = nullptr;
    for (int i = 0; i < 3; ++i) {
        // The pages are all created at the same place. The offsets checked below rely on the
        // ScrollRect setting them side by side, one view width of 1080 apart.
        GameObject* page = Node(content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        if (i == 0) onPage0 = MakeButton(page);
    }
    ScrollRect* s = view->AddComponent<ScrollRect>();
    s->content = content->GetComponent<RectTransform>();
    std::vector<int> pages;
    s->onPageChanged.Add(this, [&](int p) { pages.push_back(p); });
    auto Swipe = [&](float fromX, float toX) {
        EventSystem::PointerDown(0, {fromX, 960});
        EventSystem::PointerMove(0, {(fromX + toX) * 0.5f, 960});
        EventSystem::PointerMove(0, {toX, 960});
        EventSystem::PointerUp(0, {toX, 960});
        // After the release the content glides to its page; these frames let it arrive, so the
        // offset can be compared with the exact page position.
        for (int i = 0; i < 120; ++i) Draw();
    };
    ASSERT_EQ(s->pageCount(), 3);

    // 400 / 1080 is under half a page, so the nearest page is still 0.
    Swipe(600, 600 - 400);  // 37 % of a page, starting on the button: back to page 0
    EXPECT_EQ(s->currentPage(), 0);
    EXPECT_FLOAT_EQ(s->contentOffset(), 0.0f);
    EXPECT_EQ(clicks, 0) << "a swipe that starts on a button does not click it";

    Swipe(900, 900 - 600);  // 56 %: on to page 1
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_FLOAT_EQ(s->contentOffset(), -1080.0f);
    // Page 0's button now sits one screen to the left.
    EXPECT_NEAR(onPage0->GetComponent<RectTransform>()->GetWorldRect().x, 390.0f - 1080.0f, 0.01f);

    // From -1080 the content moves 900 right to -180, a sixth of a page from page 0.
    Swipe(100, 1000);  // back by most of a page
    EXPECT_EQ(s->currentPage(), 0);
    // 6000 pixels is more than five pages, but the last index is 2, at -2 * 1080 = -2160.
    Swipe(1000, -5000);  // flung far: clamped to the last page
    EXPECT_EQ(s->currentPage(), 2);
    EXPECT_FLOAT_EQ(s->contentOffset(), -2160.0f);
    // The first swipe returned to the page it came from and so reported no change.
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 2}));

    // Without the glide the offset is in place at once, with no frame in between.
    s->GoToPage(0, false);
    EXPECT_FLOAT_EQ(s->contentOffset(), 0.0f);
    Tap({540, 960});  // a tap still clicks the page's button
    EXPECT_EQ(clicks, 1);
    // currentPage names the target straight away, while contentOffset gets there only after the
    // frames below.
    s->GoToPage(7);  // clamped, glides there
    EXPECT_EQ(s->currentPage(), 2);
    for (int i = 0; i < 120; ++i) Draw();
    EXPECT_FLOAT_EQ(s->contentOffset(), -2160.0f);
}
