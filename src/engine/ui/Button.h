// Button: raises onClick when a finger that went down on it is lifted over it while it is
// interactable. Pressing shows pressedColor on the target graphic until the finger leaves or lifts.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace burrow {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnClick() override { onClick.Invoke(); }
};

}  // namespace burrow
