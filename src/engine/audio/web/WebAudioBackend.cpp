#include "engine/audio/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace burrow {

// The page's side. `Module.burrowAudio` holds the context (null until a gesture made it) and the
// context time at which the next queued block starts.
EM_JS(void, burrow_audio_install, (int rate), {
    if (Module.burrowAudio) return;
    var a = {ctx : null, next : 0, rate : rate};
    Module.burrowAudio = a;
    var start = function() {
        try {
            var AC = window.AudioContext || window.webkitAudioContext;
            if (!AC) return;
            if (!a.ctx) a.ctx = new AC({sampleRate : a.rate, latencyHint : 'interactive'});
            if (a.ctx.state !== 'running') a.ctx.resume();
        } catch (e) {
            console.warn('audio: ' + e);
        }
        if (a.ctx && a.ctx.state === 'running') {
            ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(n) {
                window.removeEventListener(n, start, true);
            });
        }
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function(n) {
        window.addEventListener(n, start, true);
    });
});

EM_JS(void, burrow_audio_uninstall, (), {
    var a = Module.burrowAudio;
    if (a && a.ctx) a.ctx.close();
    Module.burrowAudio = null;
});

// Seconds of sound queued ahead of what is heard; -1 while the context is not running.
EM_JS(double, burrow_audio_queued, (), {
    var a = Module.burrowAudio;
    if (!a || !a.ctx || a.ctx.state !== 'running') return -1;
    var now = a.ctx.currentTime;
    if (a.next < now) a.next = now;
    return a.next - now;
});

// Queues `frames` interleaved stereo frames from the heap right after the last block.
EM_JS(void, burrow_audio_queue, (const float* data, int frames), {
    var a = Module.burrowAudio;
    var buf = a.ctx.createBuffer(2, frames, a.rate);
    var l = buf.getChannelData(0), r = buf.getChannelData(1);
    var base = data >> 2;
    for (var i = 0; i < frames; ++i) {
        l[i] = HEAPF32[base + 2 * i];
        r[i] = HEAPF32[base + 2 * i + 1];
    }
    var src = a.ctx.createBufferSource();
    src.buffer = buf;
    src.connect(a.ctx.destination);
    src.start(a.next);
    a.next += frames / a.rate;
});

WebAudioBackend::WebAudioBackend() : AudioBackend(kRate) { burrow_audio_install(kRate); }

WebAudioBackend::~WebAudioBackend() { burrow_audio_uninstall(); }

void WebAudioBackend::Update(float unscaledSeconds) {
    AudioBackend::Update(unscaledSeconds);
    const double queued = burrow_audio_queued();
    if (queued < 0) {
        AdvanceClock(unscaledSeconds);  // no context yet: keep the voices' time moving
        return;
    }
    // Blocks of 256 frames; a slow frame is caught up at once (at most a quarter second).
    int frames = static_cast<int>(std::ceil((kLeadSeconds - queued) * kRate / 256.0)) * 256;
    frames = std::min(frames, kRate / 4);
    if (frames <= 0) return;
    block_.resize(static_cast<size_t>(frames) * 2);
    mixer_.Mix(block_.data(), frames);
    burrow_audio_queue(block_.data(), frames);
}

}  // namespace burrow
