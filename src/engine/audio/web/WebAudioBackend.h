// WebAudioBackend: the mixer heard through the page's Web Audio context, float stereo at 48 kHz.
//
// Browsers start sound only from a user gesture, so the context is made (or resumed) by the first
// touch, click or key on the page. Until then voices keep time silently, as with the null backend.
// The game runs on the page's one thread, so nothing here locks: once a frame Update mixes the
// next stretch of sound and queues it on the context's clock just after what is already queued,
// keeping about kLeadSeconds ahead of what is heard.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace burrow {

class WebAudioBackend : public AudioBackend {
public:
    static constexpr int kRate = 48000;
    static constexpr double kLeadSeconds = 0.1;

    WebAudioBackend();
    ~WebAudioBackend() override;
    static std::unique_ptr<WebAudioBackend> Open() { return std::make_unique<WebAudioBackend>(); }

    const char* name() const override { return "webaudio"; }
    void Update(float unscaledSeconds) override;

private:
    std::vector<float> block_;  // interleaved stereo, reused every frame
};

}  // namespace burrow
