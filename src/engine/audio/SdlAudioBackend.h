// SdlAudioBackend: the mixer on SDL's audio device, float32 stereo at 48 kHz (SDL converts if
// the hardware wants otherwise). The device's callback thread runs Mixer::Mix and nothing else;
// every other call takes SDL's device lock.
//
// Start-up never fails because of audio: when the default device cannot be opened (no sound
// card, no server) it falls back to SDL's "dummy" driver, which consumes the mix silently in real
// time; when even that fails it keeps time without a device, like the null backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace burrow {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kRate = 48000;
    static constexpr int kBufferFrames = 512;

    SdlAudioBackend();
    ~SdlAudioBackend() override;
    // The same, for callers that keep backends by pointer. Never null.
    static std::unique_ptr<SdlAudioBackend> Open() { return std::make_unique<SdlAudioBackend>(); }

    const char* name() const override { return "sdl"; }
    // SDL's driver in use ("pulseaudio", "alsa", "dummy" ...); empty without a device.
    const std::string& driver() const { return driver_; }
    bool hasDevice() const { return device_ != 0; }
    // Why the default device was not used; empty when it was.
    const std::string& fallbackReason() const { return fallbackReason_; }

    void Update(float unscaledSeconds) override;

protected:
    void Lock() const override;
    void Unlock() const override;

private:
    bool TryOpen(std::string& why);
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    int subsystemInits_ = 0;
    std::string driver_;
    std::string fallbackReason_;
};

}  // namespace burrow
