// An idle or touched frame of the overlay allocates nothing once its buffers have grown.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "UITestKit.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#if defined(__SANITIZE_ADDRESS__)
#define BURROW_COUNTS_ALLOCATIONS 0  // the address sanitizer owns operator new
#else
#define BURROW_COUNTS_ALLOCATIONS 1
#endif

namespace {
// Raised for the measured frames only, so setup, warm-up and the test framework's own allocations
// stay out of the count.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

#if BURROW_COUNTS_ALLOCATIONS
// The replacement allocates with malloc, so free is the matching release; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // Replacing this operator affects the whole program, so a counted frame is charged for a new
    // made on any thread; that is why both variables are atomic.
    if (counting) ++allocations;
    // malloc may return null for zero bytes, which would be mistaken for exhausted memory, so a
    // request for 0 asks for 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

using namespace burrow;
using namespace burrow::testkit;

namespace {
class UIAllocationTest : public UITest {};
}  // namespace

TEST_F(UIAllocationTest, SteadyFramesAllocateNothing) {
#if !BURROW_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under the address sanitizer";
#endif
    NullRenderer null(1080, 1920);  // the backend the headless game runs on
    GameObject* canvas = MakeCanvas();
    canvas->AddComponent<CanvasGroup>()->alpha = 0.9f;
    Text* counter = Box(canvas, {540, 200}, {400, 120})->AddComponent<Text>();
    counter->alignment = TextAnchor::MiddleCenter;
    counter->wrap = true;
    Image* dial = Box(canvas, {540, 500}, {200, 200})->AddComponent<Image>();
    dial->fillMethod = FillMethod::Radial360;
    dial->cornerRadius = 100;
    GameObject* b = Box(canvas, {540, 1600}, {600, 200});
    b->AddComponent<Image>()->cornerRadius = 40;
    b->AddComponent<Button>();
    GameObject* s = Box(canvas, {540, 900}, {800, 40});
    s->AddComponent<Image>();
    s->AddComponent<Slider>();
    GameObject* view = Box(canvas, {540, 1200}, {1080, 300});
    view->AddComponent<Image>();
    GameObject* content = Box(view, {540, 1200}, {0, 0});
    for (int i = 0; i < 3; ++i) Box(content, {540, 1200}, {0, 0});
    view->AddComponent<ScrollRect>()->content = content->GetComponent<RectTransform>();

    // Each frame changes the number, the dial and both finger positions, so text and shapes must
    // be rebuilt. The inputs repeat with periods of 7, 10 and 5, and the number stays within three
    // digits, 100 to 106.
    auto frame = [&](int i) {
        counter->SetNumber(100 + i % 7);
        dial->fillAmount = static_cast<float>(i % 10) / 10.0f;
        EventSystem::PointerMove(0, {540.0f + static_cast<float>(i % 5) * 40.0f, 1200});
        EventSystem::PointerMove(1, {300.0f + static_cast<float>(i % 5) * 100.0f, 900});
        world.Frame(1.0f / 60.0f);
        null.FlushUI();
    };
    EventSystem::PointerDown(0, {540, 1200});  // dragging the scroll view
    EventSystem::PointerDown(1, {300, 900});   // and the slider
    // Ten warm-up frames go through every number, fill amount and finger position once, so the
    // counted frames bring no input that could need a larger buffer.
    for (int i = 0; i < 10; ++i) frame(i);
    allocations = 0;
    counting = true;
    for (int i = 10; i < 40; ++i) frame(i);
    // Counting ends before the checks, since those may allocate themselves.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // Without this the test would also pass if the overlay had drawn nothing at all.
    EXPECT_GT(null.stats().uiDrawCalls, 0);
}
