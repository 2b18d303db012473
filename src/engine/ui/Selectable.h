// Selectable: the base of the controls a finger presses (Button, Toggle, Slider). It tints its
// target graphic by state (normal, pressed while a finger is down on it and still over it,
// disabled when not interactable) and receives the pointer calls the EventSystem routes to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // tinted by state; defaults to the Graphic on this object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, active and enabled, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    // A finger went down on it and is still over it.
    bool IsPressed() const { return pressCount_ > 0 && pointerInside_; }
    // Applies the tint of the current state to the target graphic (also done every LateUpdate).
    void RefreshTint();

    // Pointer calls, routed by the EventSystem to the control under the finger at press time.
    virtual void OnPointerDown(Vector2 screenPos) { (void)screenPos; }
    virtual void OnPointerMove(Vector2 screenPos) { (void)screenPos; }
    // Released over the control while it is interactable.
    virtual void OnClick() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { RefreshTint(); }
    void Reflect(Reflector& r) override;

private:
    friend class EventSystem;
    int pressCount_ = 0;  // fingers holding it down
    bool pointerInside_ = false;
};

}  // namespace burrow
