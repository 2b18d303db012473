// Tweens: transform, value and callback tweens with eases, delays, loops and sequences, advanced
// by the TweenManager in the frame's tween step (after Update), plus the authored
// TweenAnimation component.
#pragma once

namespace burrow {

class World;

// Registers TweenAnimation with the TypeRegistry.
void RegisterTweenComponents();
// Adds the shared TweenManager to `world`'s frame. Calling it again is harmless. Add it to the
// one world being run: every world it is in advances every tween.
void RegisterTweenSubsystem(World& world);

}  // namespace burrow
