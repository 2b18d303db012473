/*
 * Ties touch processing to a world's frame through one process-wide subsystem object.
 */
#include "engine/input/InputModule.h"

#include "engine/core/World.h"
#include "engine/input/Touch.h"

namespace burrow {

namespace {
class InputSubsystem : public Subsystem {
public:
    void BeginFrame() override { Touch::ProcessEvents(); }
};

InputSubsystem& Instance() {
    static InputSubsystem system;
    return system;
}
}  // namespace

void RegisterInputSubsystem(World& world) {
    // Removing first keeps a repeated call from registering the instance twice.
    world.RemoveSubsystem(&Instance());
    world.AddSubsystem(&Instance());
}

}  // namespace burrow
