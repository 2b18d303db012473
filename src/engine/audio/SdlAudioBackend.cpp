#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace burrow {

SdlAudioBackend::SdlAudioBackend() : AudioBackend(kRate) {
    std::string why;
    if (TryOpen(why)) return;
    fallbackReason_ = why;
    // SDL_AUDIODRIVER in the environment beats an ordinary hint, hence the override. The
    // subsystem has to be down completely for the driver to be chosen again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    while (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const bool opened = TryOpen(why);
#if SDL_VERSION_ATLEAST(2, 24, 0)
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // only this open is forced; later ones try the real device again
#endif
    if (opened) {
        Debug::LogWarning("audio: no sound device (" + fallbackReason_ + "); playing silently");
    } else {
        Debug::LogWarning("audio: no sound device (" + fallbackReason_ + "), and the dummy driver failed too (" +
                          why + "); playing silently");
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);  // joins the callback thread
    for (; subsystemInits_ > 0; --subsystemInits_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::TryOpen(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    ++subsystemInits_;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = [](void* self, Uint8* stream, int bytes) { Callback(self, stream, bytes); };
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the mixer always sees
    // exactly this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        --subsystemInits_;
        return false;
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    b->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioBackend::Lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudioBackend::Unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::Update(float unscaledSeconds) {
    AudioBackend::Update(unscaledSeconds);
    if (!device_) AdvanceClock(unscaledSeconds);  // nobody else moves the voices on
}

}  // namespace burrow
