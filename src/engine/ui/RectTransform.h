// RectTransform: where a UI object sits inside its parent's rectangle, with Unity's semantics.
//
// Layout values live in canvas units (reference pixels) with y UP: anchor (0, 0) is the parent's
// bottom-left corner, (1, 1) its top-right, and a positive anchoredPosition.y moves up. The anchor
// points are anchorMin / anchorMax placed in the parent rect; the size is their distance plus
// sizeDelta; the pivot (0..1 inside the own rect) sits at the anchors' pivot-weighted point plus
// anchoredPosition. The object's Transform contributes only its localScale, applied around the
// pivot and inherited by children (for pulses); its position and rotation are ignored.
// Everything handed outside the module (GetWorldRect, vertices, hit tests) is in screen pixels
// with the origin top-left and y down, like touch positions.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

namespace burrow {

class Canvas;

// Where a node lands: its rect in canvas units (y up) and the map from canvas units to screen
// pixels (screen = p * scale + offset; scale.y is negative because the screen's y runs down).
struct UILayout {
    Rect rect;
    Vector2 scale{1.0f, -1.0f};
    Vector2 offset{0.0f, 0.0f};

    Vector2 ToScreen(Vector2 p) const { return p * scale + offset; }
    Vector2 ToCanvas(Vector2 screen) const { return (screen - offset) / scale; }
    // Screen pixels per canvas unit along x (positive).
    float pixelsPerUnit() const { return glm::abs(scale.x); }
    Rect ScreenRect() const { return Rect::MinMax(ToScreen(rect.min()), ToScreen(rect.max())); }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};  // pivot's offset from the anchors' reference point, canvas units
    Vector2 sizeDelta{100.0f, 100.0f};     // size minus the anchors' span, canvas units

    // Stretches to the whole parent rect with no margins.
    void SetStretch();
    // Edges' distances from the anchor points (Unity's offsetMin / offsetMax).
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot); }
    void SetOffsets(Vector2 min, Vector2 max);

    // The rect in screen pixels, origin top-left, after canvas scaling and every localScale.
    Rect GetWorldRect() const;
    // The rect in canvas units, relative to nothing (y up, origin the canvas's bottom-left).
    UILayout GetLayout() const;

    // The layout of `child` inside a parent laid out as `parent`. A child without a
    // RectTransform fills its parent.
    static UILayout ChildLayout(const UILayout& parent, const Transform* child);
    // The layout of any object: computed from the outermost Canvas above it (or the whole screen
    // at scale 1 when there is none).
    static UILayout LayoutOf(const Transform* t);

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
