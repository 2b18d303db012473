// Slider: a value between minValue and maxValue shown by a fill rect and a handle. A finger down
// on it moves the value to the finger, and dragging keeps it there. The fill's anchors span from
// the start edge to the value and the handle's anchors sit at the value; their other layout
// fields stay as authored. The finger maps to a value across the handle's parent rect (the slide
// area), else the fill's parent, else the slider's own rect.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Selectable.h"

namespace burrow {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::pair<const char*, SliderDirection> values[] = {
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom}};
};

class Slider : public Selectable {
public:
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values snap to integers
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers), moves the fill and handle, raises onValueChanged
    // when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void OnPointerDown(Vector2 screenPos) override { SetFromPointer(screenPos); }
    void OnPointerMove(Vector2 screenPos) override { SetFromPointer(screenPos); }
    void Awake() override;
    void Reflect(Reflector& r) override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vector2 screenPos);
    void RefreshVisuals();
    float value_ = 0.0f;
};

}  // namespace burrow
