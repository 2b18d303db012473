/*
 * Gives each active page a slot of one viewport width and scrolls by moving `content` along x,
 * where page i shows at -i * width. Arrange records the width and pixel scale that the drag code
 * relies on. A drag writes the offset directly; its release, or GoToPage, makes currentPage_ the
 * target and Update closes the remaining gap. dragging_ and gliding_ decide which of the two moves
 * the content, and a drag wins.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

int ScrollRect::pageCount() const {
    if (!content) return 0;
    int n = 0;
    for (const Transform* c : content->transform->children()) n += c->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

float ScrollRect::contentOffset() const { return content ? content->anchoredPosition.x : 0.0f; }

float ScrollRect::ViewportWidth() const {
    if (width_ > 0.0f) return width_;
    return RectTransform::LayoutOf(transform).rect.width;
}

void ScrollRect::Arrange(const UILayout& viewport) {
    width_ = viewport.rect.width;
    pixelsPerUnit_ = viewport.pixelsPerUnit();
    if (!content) return;
    int n = pageCount();
    content->anchorMin = Vector2(0.0f, 0.0f);
    content->anchorMax = Vector2(0.0f, 1.0f);
    content->pivot = Vector2(0.0f, 0.5f);
    content->sizeDelta = Vector2(width_ * static_cast<float>(n > 0 ? n : 1), 0.0f);
    // Only y is reset: x carries the drag or glide in progress and must survive a new layout.
    content->anchoredPosition.y = 0.0f;
    int i = 0;
    for (Transform* c : content->transform->children()) {
        if (!c->gameObject()->activeSelf()) continue;
        if (RectTransform* page = c->gameObject()->GetComponent<RectTransform>()) {
            page->anchorMin = Vector2(0.0f, 0.0f);
            page->anchorMax = Vector2(0.0f, 1.0f);
            page->pivot = Vector2(0.0f, 0.5f);
            page->sizeDelta = Vector2(width_, 0.0f);
            page->anchoredPosition = Vector2(width_ * static_cast<float>(i), 0.0f);
        }
        // An active child without a RectTransform still uses up a slot, which keeps slot numbers
        // in step with pageCount().
        ++i;
    }
}

void ScrollRect::SetPage(int page) {
    int n = pageCount();
    page = n > 0 ? Mathf::Clamp(page, 0, n - 1) : 0;
    if (page == currentPage_) return;
    currentPage_ = page;
    onPageChanged.Invoke(page);
}

void ScrollRect::GoToPage(int page, bool animate) {
    // Ends a drag in progress: later OnDrag calls are ignored until another OnBeginDrag.
    dragging_ = false;
    SetPage(page);
    gliding_ = animate;
    if (!animate && content)
        content->anchoredPosition.x = -ViewportWidth() * static_cast<float>(currentPage_);
}

void ScrollRect::OnBeginDrag(Vector2 screenPos) {
    if (!content) return;
    Arrange(RectTransform::LayoutOf(transform));
    dragging_ = true;
    gliding_ = false;
    dragStartPos_ = screenPos;
    dragStartOffset_ = content->anchoredPosition.x;
}

void ScrollRect::OnDrag(Vector2 screenPos) {
    if (!dragging_ || !content) return;
    float w = ViewportWidth();
    int n = pageCount();
    float x = dragStartOffset_ + (screenPos.x - dragStartPos_.x) / pixelsPerUnit_;
    content->anchoredPosition.x = Mathf::Clamp(x, -w * static_cast<float>(n > 1 ? n - 1 : 0), 0.0f);
}

void ScrollRect::OnEndDrag(Vector2 screenPos) {
    if (!dragging_) return;
    OnDrag(screenPos);
    dragging_ = false;
    float w = ViewportWidth();
    // Rounds to the nearest page: an offset of -1500 at width 1080 gives 1.39, so page 1. The
    // glide starts even if the page is unchanged, to bring the content back into place.
    if (w > 0.0f) SetPage(static_cast<int>(std::lround(-contentOffset() / w)));
    gliding_ = true;
}

void ScrollRect::Awake() {
    int n = pageCount();
    currentPage_ = n > 0 ? Mathf::Clamp(startingPage, 0, n - 1) : 0;
    if (content) content->anchoredPosition.x = -ViewportWidth() * static_cast<float>(currentPage_);
}

void ScrollRect::OnDisable() {
    EventSystem::Forget(this);
    dragging_ = false;
}

void ScrollRect::Update() {
    if (!gliding_ || dragging_ || !content) return;
    float target = -ViewportWidth() * static_cast<float>(currentPage_);
    float& x = content->anchoredPosition.x;
    // Clamped to 1 so a long frame lands on the target instead of passing it; a snapSpeed of 12 at
    // 1/60 s closes 0.2 of the gap.
    float t = Mathf::Clamp01(snapSpeed * Time::unscaledDeltaTime);
    x += (target - x) * t;
    // Closing a fraction each frame only approaches the target, so the last half unit is jumped.
    if (std::fabs(target - x) < 0.5f) {
        x = target;
        gliding_ = false;
    }
}

void ScrollRect::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("content", content);
    r("snapSpeed", snapSpeed);
    r("startingPage", startingPage);
}

}  // namespace burrow
