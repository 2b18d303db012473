/*
 * Keeps value_ constrained and mirrors it in the anchors of the fill and handle. Pointer calls
 * turn a screen position into a fraction of the slide area, which passes through
 * SetNormalizedValue to SetValue, so touch and code share the same clamping, rounding and change
 * check.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace burrow {

// minValue may be greater than maxValue: the bounds are sorted for the clamp, while
// normalizedValue still runs from minValue to maxValue.
float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    // Compared after constraining, so with wholeNumbers a drag that stays within one step raises
    // nothing.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    RefreshVisuals();
}

void Slider::RefreshVisuals() {
    float n = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (fillRect) {
        Vector2 lo(0.0f), hi(1.0f);
        // At n = 0.25 a reversed fill spans 0.75 to 1 and a normal one 0 to 0.25.
        if (reversed)
            lo[axis] = 1.0f - n;
        else
            hi[axis] = n;
        fillRect->anchorMin = lo;
        fillRect->anchorMax = hi;
    }
    if (handleRect) {
        Vector2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
        handleRect->anchorMin = lo;
        handleRect->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vector2 screenPos) {
    const Transform* area = transform;
    // The parent is measured because the handle and fill themselves move with the value.
    if (handleRect && handleRect->transform->parent())
        area = handleRect->transform->parent();
    else if (fillRect && fillRect->transform->parent())
        area = fillRect->transform->parent();
    Rect r = RectTransform::LayoutOf(area).ScreenRect();
    float n = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            n = Mathf::InverseLerp(r.xMin(), r.xMax(), screenPos.x);
            break;
        case SliderDirection::RightToLeft:
            // Swapped ends flip the fraction: for x from 100 to 300, a finger at 250 gives 0.25.
            n = Mathf::InverseLerp(r.xMax(), r.xMin(), screenPos.x);
            break;
        // Screen y runs down.
        case SliderDirection::BottomToTop:
            n = Mathf::InverseLerp(r.yMax(), r.yMin(), screenPos.y);
            break;
        case SliderDirection::TopToBottom:
            n = Mathf::InverseLerp(r.yMin(), r.yMax(), screenPos.y);
            break;
    }
    SetNormalizedValue(n);
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings value_ into range and places the visuals without raising the event.
    SetValueWithoutNotify(value_);
}

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("fillRect", fillRect);
    r("handleRect", handleRect);
    r("direction", direction);
    r("minValue", minValue);
    r("maxValue", maxValue);
    r("wholeNumbers", wholeNumbers);
    r("value", value_);
}

}  // namespace burrow
