/*
 * These tests drive touch input end to end: raw events go in through the Feed calls, a world frame
 * applies them, and the results are read from the handlers, the active finger list and the pointer
 * position. Feeding alone changes nothing visible, so a test calls Frame() before it checks what
 * its events did. Touch state is static and shared between tests, which is why the fixture resets
 * it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

using namespace burrow;

namespace {

class TouchTest : public ::testing::Test {
protected:
    TouchTest() {
        World::SetCurrent(&world);
        Touch::Reset();
        RegisterInputSubsystem(world);
        RegisterInputSubsystem(world);  // twice is harmless
        // The finger is copied because its object keeps changing after dispatch. The copy taken at
        // touch down still says isActive after the finger lifts.
        Touch::onFingerDown.Add(this, [this](Finger* f) { downs.push_back(*f); });
        Touch::onFingerUp.Add(this, [this](Finger* f) { ups.push_back(*f); });
    }
    ~TouchTest() override {
        // Both handlers capture this, so they must be gone before the fixture is destroyed.
        Touch::onFingerDown.RemoveAll(this);
        Touch::onFingerUp.RemoveAll(this);
        Touch::Reset();
        world.Clear();
    }
    void Frame() { world.Frame(1.0f / 60.0f); }
    // A 200 x 100 button centred at (540, 300) on screen: x 440..640, y 250..350.
    Button* MakeButton() {
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = world.CreateObject("Button", canvas->transform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        // Anchored to the top centre, so the -300 below puts the centre 300 down from the top edge
        // in screen coordinates.
        rt->anchorMin = rt->anchorMax = Vector2(0.5f, 1.0f);
        rt->anchoredPosition = Vector2(0, -300);
        rt->sizeDelta = Vector2(200, 100);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }

    World world;
    std::vector<Finger> downs, ups;
};

}  // namespace

TEST_F(TouchTest, FedEventsApplyAtTheStartOfTheNextFrame) {
    Touch::FeedDown(3, {100, 200});
    EXPECT_TRUE(downs.empty());
    EXPECT_TRUE(Touch::activeFingers().empty());
    // Read before the frame, since startTime is expected to be the clock after that frame's 1/60 s
    // step.
    float before = Time::unscaledTime;
    Frame();
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].index, 3);
    EXPECT_EQ(downs[0].screenPosition, Vector2(100, 200));
    EXPECT_TRUE(downs[0].isActive);
    EXPECT_NEAR(downs[0].startTime, before + 1.0f / 60.0f, 1e-5f);
    ASSERT_EQ(Touch::activeFingers().size(), 1u);
    // Kept across the next two frames to show that moves and the release update this same object.
    Finger* f = Touch::activeFingers()[0];

    Touch::FeedMove(3, {150, 260});
    Frame();
    EXPECT_EQ(f->screenPosition, Vector2(150, 260));
    EXPECT_EQ(f->startScreenPosition, Vector2(100, 200));
    EXPECT_EQ(Touch::pointerPosition(), Vector2(150, 260));

    Touch::FeedUp(3, {155, 270});
    Frame();
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_FALSE(ups[0].isActive);
    EXPECT_EQ(ups[0].screenPosition, Vector2(155, 270));
    EXPECT_TRUE(Touch::activeFingers().empty());
    EXPECT_FALSE(f->isActive);                               // the finger object itself stays valid
    EXPECT_EQ(Touch::pointerPosition(), Vector2(155, 270));  // the last position stays the pointer
}

TEST_F(TouchTest, SeveralFingersAndThePrimaryPointer) {
    Touch::FeedDown(0, {10, 10});
    Touch::FeedDown(1, {500, 500});
    Touch::FeedMove(1, {510, 520});
    Frame();
    ASSERT_EQ(Touch::activeFingers().size(), 2u);
    EXPECT_EQ(Touch::activeFingers()[0]->index, 0);
    EXPECT_EQ(Touch::pointerPosition(), Vector2(10, 10));  // the first finger down leads

    Touch::FeedUp(0, {12, 12});
    Touch::FeedUp(7, {0, 0});    // never went down: ignored
    Touch::FeedMove(8, {1, 1});  // likewise
    Frame();
    EXPECT_EQ(ups.size(), 1u);
    ASSERT_EQ(Touch::activeFingers().size(), 1u);
    // With finger 0 up, the lead passes to finger 1 at its last moved position, not to the release
    // point (12, 12).
    EXPECT_EQ(Touch::pointerPosition(), Vector2(510, 520));

    // Down, move and up within one frame: both events, nothing left active.
    Touch::FeedDown(2, {5, 5});
    Touch::FeedUp(2, {6, 6});
    Frame();
    // Totals run over the whole test: fingers 0, 1 and 2 went down, 0 and 2 came up, and 1 is
    // still held.
    EXPECT_EQ(downs.size(), 3u);
    EXPECT_EQ(ups.size(), 2u);
    EXPECT_EQ(Touch::activeFingers().size(), 1u);

    // A mouse moving with no button down only moves the pointer once no finger is down.
    Touch::FeedUp(1, {510, 520});
    // Events apply in feed order, so finger 1 is already up when this move arrives. The earlier
    // move for index 8 was ignored because a finger was still down.
    Touch::FeedMove(0, {700, 800});
    Frame();
    EXPECT_TRUE(Touch::activeFingers().empty());
    EXPECT_EQ(Touch::pointerPosition(), Vector2(700, 800));
}

TEST_F(TouchTest, FingersKnowWhetherTheyStartedOverTheInterface) {
    Button* b = MakeButton();
    int clicks = 0;
    b->onClick.Add(this, [&] { ++clicks; });
    EXPECT_TRUE(Touch::IsOverGui({540, 300}));
    EXPECT_FALSE(Touch::IsOverGui({540, 1000}));

    Touch::FeedDown(0, {540, 300});
    Touch::FeedDown(1, {540, 1000});
    Frame();
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_TRUE(downs[0].isOverGui);
    EXPECT_FALSE(downs[1].isOverGui);
    EXPECT_TRUE(b->IsPressed());  // the same finger pressed the button
    EXPECT_EQ(clicks, 0);

    // Released 5 units off the press point on both axes, still inside the button, so it counts as
    // a click.
    Touch::FeedUp(0, {545, 305});
    Touch::FeedUp(1, {540, 1000});
    Frame();
    EXPECT_EQ(clicks, 1);

    // A finger that slides onto the button from the play area neither is over it nor clicks.
    Touch::FeedDown(0, {540, 1000});
    Touch::FeedMove(0, {540, 300});
    Touch::FeedUp(0, {540, 300});
    Frame();
    EXPECT_FALSE(downs.back().isOverGui);
    EXPECT_EQ(clicks, 1);

    b->gameObject->SetActive(false);
    EXPECT_FALSE(Touch::IsOverGui({540, 300}));
}

TEST_F(TouchTest, HandlersMayUnsubscribeAndFeedDuringDispatch) {
    struct Once {
        int calls = 0;
        void OnDown(Finger*) {
            ++calls;
            // Unsubscribing inside its own call must not make the dispatch skip the handler that
            // follows. It also ends the subscription before this local object goes out of scope.
            Touch::onFingerDown.Remove(this, &Once::OnDown);
            Touch::FeedUp(0, {1, 1});  // fed mid-dispatch: waits for the next frame
        }
    } once;
    Touch::onFingerDown.Add(&once, &Once::OnDown);
    Touch::onFingerDown.Add(this, [this](Finger*) { downs.push_back(Finger{}); });  // after `once`

    Touch::FeedDown(0, {1, 1});
    Frame();
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(downs.size(), 2u);  // the fixture's handler and the one added after `once`
    EXPECT_TRUE(ups.empty());
    EXPECT_EQ(Touch::activeFingers().size(), 1u);
    // The release fed from inside the handler is applied here, one frame after the touch down.
    Frame();
    EXPECT_EQ(ups.size(), 1u);

    Touch::FeedDown(0, {1, 1});
    Frame();
    EXPECT_EQ(once.calls, 1);
    // Two more than before: the fixture's handler and the later one each ran again, while the
    // unsubscribed one stayed at a single call.
    EXPECT_EQ(downs.size(), 4u);
}

TEST_F(TouchTest, ResetForgetsFingersWithoutEvents) {
    Touch::FeedDown(0, {1, 1});
    Frame();
    // Still queued when Reset runs. If it survived, the pointer would end at (2, 2), because a
    // move with no finger down still moves the pointer.
    Touch::FeedMove(0, {2, 2});
    Touch::Reset();
    Frame();
    EXPECT_TRUE(Touch::activeFingers().empty());
    EXPECT_TRUE(ups.empty());
    EXPECT_EQ(Touch::pointerPosition(), Vector2(0, 0));
}
