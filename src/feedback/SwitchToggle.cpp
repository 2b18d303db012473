/*
 * Turns a toggle change into a timed slide of the handle. Awake finds the parts, keeps the
 * background's starting colour as the off tint and subscribes; OnSwitch records the start,
 * distance and wanted state; Update moves the handle until the time is up, and Finish sets the end
 * position and tint.
 */
#include "feedback/SwitchToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace burrow {

void SwitchToggle::Awake() {
    toggle = GetComponent<Toggle>();
    if (uiHandleRectTransform) {
        handlePosition = uiHandleRectTransform->anchoredPosition;
        handleImage = uiHandleRectTransform->GetComponent<Image>();
        if (Transform* p = uiHandleRectTransform->transform->parent()) backgroundImage = p->gameObject()->GetComponent<Image>();
    }
    if (backgroundImage) backgroundDefaultColor = backgroundImage->color;
    if (handleImage) handleDefaultColor = handleImage->color;
    if (toggle) {
        toggle->onValueChanged.Add(this, &SwitchToggle::OnSwitch);
        // For a toggle already on, the slide starts here from the authored position, and the on
        // tint follows when it ends.
        if (toggle->isOn()) OnSwitch(true);
    }
}

void SwitchToggle::OnDestroy() {
    if (toggle) toggle->onValueChanged.Remove(this, &SwitchToggle::OnSwitch);
}

void SwitchToggle::OnSwitch(bool on) {
    if (isRunning || !uiHandleRectTransform) return;
    isRunning = true;
    on_ = on;
    start_ = Time::unscaledTime;
    t_ = 0.0f;
    x0_ = uiHandleRectTransform->anchoredPosition.x;
    // The anchor is x = 0, so a handle at -20 has its mirror at 20, a distance of 40.
    d_ = -2.0f * x0_;
}

// Interface time: the switch slides the same whether or not the game is paused.
void SwitchToggle::Update() {
    if (!isRunning) return;
    if (Time::unscaledTime < start_ + SlideSeconds) {
        t_ = Mathf::Clamp01(t_ + Time::unscaledDeltaTime / SlideSeconds);
        const float u = 1.0f - t_;
        // A cubic Bezier from 0 to d_ with both middle controls at d_ / 2: t_ = 0.25 gives about
        // 0.3 d_, and 0.5 gives 0.5 d_.
        const float b = 3.0f * u * u * t_ * d_ * 0.5f + 3.0f * u * t_ * t_ * d_ * 0.5f + t_ * t_ * t_ * d_;
        uiHandleRectTransform->anchoredPosition.x = x0_ + b;
        return;
    }
    Finish();
}

void SwitchToggle::Finish() {
    // Set outright, so a long frame still lands exactly and the next slide mirrors a precise
    // start.
    uiHandleRectTransform->anchoredPosition.x = x0_ + d_;
    if (backgroundImage) backgroundImage->color = on_ ? backgroundActiveColor : backgroundDefaultColor;
    isRunning = false;
}

void SwitchToggle::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("uiHandleRectTransform", uiHandleRectTransform);
    r("backgroundActiveColor", backgroundActiveColor);
    r("handleActiveColor", handleActiveColor);
}

}  // namespace burrow
