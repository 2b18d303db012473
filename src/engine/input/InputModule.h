// The touch library: fingers fed by the platform, applied at the start of each frame (Touch.h).
#pragma once

namespace burrow {

class World;

// Adds the input subsystem to `world`: at the frame's first step it applies the fed touch
// events (Touch::ProcessEvents). Calling it again is harmless.
void RegisterInputSubsystem(World& world);

}  // namespace burrow
