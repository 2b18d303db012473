// Toggle: an on/off control flipped by a click; its graphic (a check mark, a knob) is enabled
// only while it is on.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace burrow {

class Toggle : public Selectable {
public:
    Graphic* graphic = nullptr;  // shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state and raises onValueChanged when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnClick() override { SetIsOn(!isOn_); }
    void Awake() override;
    void Reflect(Reflector& r) override;

private:
    void RefreshGraphic();
    bool isOn_ = true;
};

}  // namespace burrow
