// ScrollRect: a horizontal paging view. The object's rect is the viewport; `content` holds the
// pages, its active children, which the view lays side by side one viewport wide each. Dragging
// moves the content with the finger; on release it glides to the nearest page. GoToPage glides
// (or jumps) to a page from code.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Types.h"

namespace burrow {

class RectTransform;
struct UILayout;

class ScrollRect : public Component {
public:
    RectTransform* content = nullptr;
    float snapSpeed = 12.0f;  // per second; the glide closes this fraction of the gap each second
    int startingPage = 0;
    Event<int> onPageChanged;

    int currentPage() const { return currentPage_; }
    int pageCount() const;
    // Targets page `page` (clamped); raises onPageChanged when the target changes.
    void GoToPage(int page, bool animate = true);
    bool isDragging() const { return dragging_; }
    // Content offset in canvas units: 0 shows page 0, -width shows page 1.
    float contentOffset() const;

    // Drag calls, routed by the EventSystem once a finger has moved past its drag threshold.
    void OnBeginDrag(Vector2 screenPos);
    void OnDrag(Vector2 screenPos);
    void OnEndDrag(Vector2 screenPos);

    // Lays the pages out for a viewport laid out as `viewport` (called by the canvas pass).
    void Arrange(const UILayout& viewport);

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    float ViewportWidth() const;
    void SetPage(int page);
    int currentPage_ = 0;
    bool dragging_ = false;
    bool gliding_ = false;
    float dragStartOffset_ = 0.0f;
    Vector2 dragStartPos_{0.0f};
    float pixelsPerUnit_ = 1.0f;
    float width_ = 0.0f;
};

}  // namespace burrow
