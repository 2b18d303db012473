/*
 * Keeps the process-wide backend pointer and a serial that moves on only when the pointer really
 * changes, so setting the same backend again keeps voice ids valid.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioBackend.h"

namespace burrow {

namespace {
AudioBackend* current = nullptr;
uint32_t serial = 1;
}  // namespace

void Audio::SetBackend(AudioBackend* backend) {
    if (backend == current) return;
    current = backend;
    ++serial;
}

AudioBackend* Audio::backend() {
    static NullAudioBackend fallback;
    return current ? current : &fallback;
}

uint32_t Audio::backendSerial() { return serial; }

}  // namespace burrow
