// Finger: one touch (or the mouse, as finger 0) from the moment it goes down until it lifts.
#pragma once

#include "engine/math/Types.h"

namespace burrow {

struct Finger {
    int index = 0;                      // the platform's id of the touch
    Vector2 screenPosition{0.0f};       // pixels, origin top-left
    Vector2 startScreenPosition{0.0f};  // where it went down
    Vector2 lastScreenPosition{0.0f};   // where it was at the start of this frame
    bool isActive = false;              // down and not yet lifted
    bool isOverGui = false;             // went down over a raycast target of the overlay
    float startTime = 0.0f;             // Time::unscaledTime when it went down
};

}  // namespace burrow
