// A button-bound control of the settings screen. ToggleAudio writes the global audio pause back
// with the value it already has, so pressing it changes nothing; it stays so the screen's button
// keeps a handler.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class AudioController : public Component {
public:
    // Bound to the Button on its own object, if there is one.
    void ToggleAudio();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace burrow
