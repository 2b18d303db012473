// EventSystem: routes pointers (fingers) to the overlay's controls. The input library calls it
// from the frame's first step with the same fingers the game sees.
//
// Down: the topmost raycast target under the finger is found; the nearest Selectable on it or
// above it is pressed (when interactable), and the nearest ScrollRect above it is remembered.
// Move: a pressed control follows the finger (sliders) and knows whether it is still under it;
// once the finger has moved dragThreshold pixels a ScrollRect takes over and the press is
// cancelled, so a swipe across a shop page never clicks the case it started on.
// Up: the control is clicked when the topmost control under the finger is still the one pressed.
#pragma once

#include "engine/math/Types.h"

namespace burrow {

class Component;
class Graphic;
class Selectable;

class EventSystem {
public:
    static void PointerDown(int pointerId, Vector2 screenPos);
    static void PointerMove(int pointerId, Vector2 screenPos);
    static void PointerUp(int pointerId, Vector2 screenPos);
    // Drops every pointer without clicking (focus lost, tests).
    static void CancelAll();
    // A control or view is going away: no pointer may keep it.
    static void Forget(const Component* c);

    // Any raycast target under the point (canvases of the current world).
    static bool IsOverGui(Vector2 screenPos);

    static float dragThreshold;  // screen pixels a finger moves before a drag starts

private:
    static void Release(Selectable* s);
};

}  // namespace burrow
