// Sound: WAV clips, AudioSource components and a global AudioListener, mixed by the backend in
// use (Audio::SetBackend): SdlAudioBackend on a real or dummy device, NullAudioBackend headless.
#pragma once

namespace burrow {

class World;

// Registers AudioSource and AudioListener with the TypeRegistry.
void RegisterAudioComponents();
// Adds the audio step to `world`: after LateUpdate it hands the listener's state to the backend
// and moves device-less voices on by the frame's real time. Calling it again is harmless.
void RegisterAudioSubsystem(World& world);

}  // namespace burrow
