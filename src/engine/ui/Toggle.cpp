/*
 * Stores the on/off state and copies it to the graphic's enabled flag, raising the event only from
 * SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

namespace burrow {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the event, so a listener reading isOn() gets the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (graphic && !graphic->IsDestroyed()) graphic->SetEnabled(isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    RefreshGraphic();
}

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("isOn", isOn_);
    r("graphic", graphic);
}

}  // namespace burrow
