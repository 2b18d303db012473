/*
 * Works out the target graphic's tint afresh from the current state on each refresh, so a change
 * to interactable or to a CanvasGroup above shows at the next RefreshTint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace burrow {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(transform);
}

void Selectable::RefreshTint() {
    if (!targetGraphic || targetGraphic->IsDestroyed()) return;
    targetGraphic->tint = !IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshTint(); }

// The press is cleared before the refresh, so the control is neither tinted as pressed nor still
// held when enabled again.
void Selectable::OnDisable() {
    EventSystem::Forget(this);
    pressCount_ = 0;
    pointerInside_ = false;
    RefreshTint();
}

void Selectable::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("interactable", interactable);
    r("targetGraphic", targetGraphic);
    r("normalColor", normalColor);
    r("pressedColor", pressedColor);
    r("disabledColor", disabledColor);
}

}  // namespace burrow
