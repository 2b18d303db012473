// One slot of the keys display: the key graphic, shown while the slot holds a key, pops up when
// the slot fills.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class TweenAnimation;

class KeyUI : public Component {
public:
    TweenAnimation* PopUpAnimation = nullptr;  // the key graphic's pop-up
    GameObject* KeyGfx = nullptr;
    bool isActive = false;

    // Shows or hides the key; a slot that fills plays its pop-up from the start, one that is
    // already full is left as it is.
    void SetActive(bool active);

    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
