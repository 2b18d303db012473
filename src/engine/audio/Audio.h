// The backend in use. Without SetBackend (or after SetBackend(nullptr)) sounds go to a built-in
// NullAudioBackend, so sources work in tests and tools that set nothing up.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace burrow {

class Audio {
public:
    // Not owned: the caller keeps it alive until it sets another one (or nullptr). Voices
    // started on the old backend are forgotten by their sources.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* backend();
    // Changes with every SetBackend, so holders of voice ids can tell theirs are gone.
    static uint32_t backendSerial();
};

}  // namespace burrow
