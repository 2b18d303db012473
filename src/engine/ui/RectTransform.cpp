/*
 * Computes a layout by walking from an object up to its outermost canvas, then applying
 * ChildLayout once per level on the way down. Nothing is cached here: each GetLayout or
 * GetWorldRect call repeats the walk, so field changes count at once.
 */
#include "engine/ui/RectTransform.h"

#include <array>

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace burrow {

void RectTransform::SetStretch() {
    anchorMin = Vector2(0.0f);
    anchorMax = Vector2(1.0f);
    anchoredPosition = Vector2(0.0f);
    sizeDelta = Vector2(0.0f);
}

// Inverse of offsetMin and offsetMax: min (10, 10) and max (-10, -20) with a centred pivot give
// sizeDelta (-20, -30) and anchoredPosition (0, -5).
void RectTransform::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

UILayout RectTransform::ChildLayout(const UILayout& parent, const Transform* child) {
    UILayout out = parent;
    const RectTransform* rt = child->gameObject()->GetComponent<RectTransform>();
    // Without a RectTransform the child's localScale is ignored as well.
    if (!rt) return out;
    const Rect& p = parent.rect;
    Vector2 aMin = p.min() + rt->anchorMin * p.size();
    Vector2 aMax = p.min() + rt->anchorMax * p.size();
    Vector2 size = (aMax - aMin) + rt->sizeDelta;
    Vector2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
    Vector2 min = pivotPos - size * rt->pivot;
    out.rect = Rect(min.x, min.y, size.x, size.y);

    // localScale around the pivot, composed into the map so children inherit it.
    Vector3 s3 = child->localScale();
    Vector2 k(s3.x, s3.y);
    if (k != Vector2(1.0f)) {
        // Chosen so that the pivot maps to the same screen point as before, while everything else
        // scales around it.
        out.offset = (pivotPos - pivotPos * k) * parent.scale + parent.offset;
        out.scale = k * parent.scale;
    }
    return out;
}

UILayout RectTransform::LayoutOf(const Transform* t) {
    // Walk up once, then lay out downwards from the outermost canvas.
    std::array<const Transform*, 64> chain{};
    size_t n = 0, rootIndex = 0;
    const Canvas* canvas = nullptr;
    for (const Transform* at = t; at && n < chain.size(); at = at->parent()) {
        chain[n] = at;
        // The walk goes on after a match, so the outermost canvas overwrites inner ones.
        if (const Canvas* c = at->gameObject()->GetComponent<Canvas>()) {
            canvas = c;
            rootIndex = n;
        }
        ++n;
    }
    UILayout layout;
    if (canvas) {
        layout = canvas->RootLayout();
    } else {
        Vector2 screen = Canvas::ScreenSize();
        layout.rect = Rect(0.0f, 0.0f, screen.x, screen.y);
        layout.scale = Vector2(1.0f, -1.0f);
        layout.offset = Vector2(0.0f, screen.y);
        // Without a canvas the topmost object is itself laid out in the screen rect. t must not be
        // null, or n - 1 would wrap.
        rootIndex = n - 1;
        layout = ChildLayout(layout, chain[rootIndex]);
    }
    // Runs from the node just below the root down to index 0, which is t.
    for (size_t i = rootIndex; i-- > 0;) layout = ChildLayout(layout, chain[i]);
    return layout;
}

UILayout RectTransform::GetLayout() const { return LayoutOf(transform); }

Rect RectTransform::GetWorldRect() const { return GetLayout().ScreenRect(); }

void RectTransform::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("anchorMin", anchorMin);
    r("anchorMax", anchorMax);
    r("pivot", pivot);
    r("anchoredPosition", anchoredPosition);
    r("sizeDelta", sizeDelta);
}

}  // namespace burrow
