#include "economy/KeyUI.h"

#include "engine/core/Reflect.h"
#include "engine/tween/TweenAnimation.h"

namespace burrow {

void KeyUI::SetActive(bool active) {
    if (isActive && active) return;
    isActive = active;
    if (KeyGfx) KeyGfx->SetActive(active);
    if (active && PopUpAnimation) {
        PopUpAnimation->DORestart();
        PopUpAnimation->DOPlayForward();
    }
}

// A pop-up cut short by the display being hidden would otherwise stay half grown: a full slot is
// never popped again.
void KeyUI::OnDisable() {
    if (isActive && PopUpAnimation && PopUpAnimation->tween().IsActive() &&
        !PopUpAnimation->tween().IsComplete())
        PopUpAnimation->DOComplete();
}

void KeyUI::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("PopUpAnimation", PopUpAnimation);
    r("KeyGfx", KeyGfx);
}

}  // namespace burrow
