// Show: turn a screen part on or off by its object or by one of its components, ignoring a part
// the template left out (a null reference). One home for what every panel does many times.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace burrow {

inline void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

inline void Show(Component* c, bool on) {
    if (c) c->gameObject->SetActive(on);
}

}  // namespace burrow
