/*
 * Connects sound to the engine: the component classes go into the TypeRegistry, and one
 * process-wide subsystem drives the backend. It looks the backend up each frame, so a new one is
 * picked up without registering again.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace burrow {

namespace {

class AudioSubsystem : public Subsystem {
public:
    void AfterLateUpdate() override { Audio::backend()->Update(Time::unscaledDeltaTime); }
};

AudioSubsystem& Instance() {
    static AudioSubsystem system;
    return system;
}

}  // namespace

void RegisterAudioComponents() {
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
}

void RegisterAudioSubsystem(World& world) {
    world.RemoveSubsystem(&Instance());
    world.AddSubsystem(&Instance());
}

}  // namespace burrow
