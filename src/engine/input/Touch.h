// Touch: the game's fingers, as a static facade.
//
// Platforms feed raw events (FeedDown / FeedMove / FeedUp: SDL touches, the mouse as finger 0,
// the headless runner's script); they wait in a queue until the frame's first step, where the
// input subsystem applies them in order. For each event the overlay's controls are pressed,
// moved or released first (EventSystem), then onFingerDown / onFingerUp are raised, so the game
// and the buttons see the same fingers in the same frame. isOverGui is decided when the finger
// goes down, from the overlay's hit test. Finger objects stay valid for the whole run (a small
// fixed pool, reused), so handlers may keep the pointer they are given.
#pragma once

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/input/Finger.h"
#include "engine/math/Types.h"

namespace burrow {

class Touch {
public:
    static Event<Finger*> onFingerDown;
    static Event<Finger*> onFingerUp;

    // Fingers down now, in the order they went down.
    static const std::vector<Finger*>& activeFingers();
    // The engine's pointer: the first active finger's position, else the last position fed.
    static Vector2 pointerPosition();
    // Whether a raycast target of the overlay is under a screen point.
    static bool IsOverGui(Vector2 screenPos);

    // Platform side: queue one raw event, applied at the next frame's first step.
    static void FeedDown(int fingerId, Vector2 screenPos);
    static void FeedMove(int fingerId, Vector2 screenPos);
    static void FeedUp(int fingerId, Vector2 screenPos);

    // Applies the queued events (the input subsystem's BeginFrame).
    static void ProcessEvents();
    // Lifts every finger without raising events, empties the queue and forgets the pointer
    // (between tests, or when the app loses focus). Handlers stay subscribed.
    static void Reset();

    static constexpr int kMaxFingers = 10;
};

}  // namespace burrow
