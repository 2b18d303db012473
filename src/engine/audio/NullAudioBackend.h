// NullAudioBackend: plays nothing, keeps time by the frames it is told about (Update), and keeps
// a record of every sound started, handing each to `onPlay` as well (the headless runner's
// "sound" trace lines).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace burrow {

// One sound started, as the null backend saw it.
struct PlayRecord {
    std::string clip;    // clip name
    std::string source;  // name of the object playing it
    float pitch = 1.0f;
    float volume = 1.0f;  // the source's volume (0 when muted) times the one-shot's scale
    float time = 0.0f;    // Time::time when it started
    int frame = 0;        // Time::frameCount when it started
    bool oneShot = false;
    bool loop = false;
};

class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int outputRate = 48000) : AudioBackend(outputRate) {}
    const char* name() const override { return "null"; }
    void Update(float unscaledSeconds) override;
    // Mixes the next `frames` stereo frames into `out`, as a device would hear them.
    void Render(float* out, int frames) { mixer_.Mix(out, frames); }

    std::vector<PlayRecord> plays;
    std::function<void(const PlayRecord&)> onPlay;
    // Whether `plays` keeps every record (tests read it). The runner turns it off: a long headless
    // run would pile records up, one heap string or two per sound.
    bool keepPlays = true;

protected:
    void OnPlay(const VoiceStart& v, const std::string& sourceName, bool oneShot) override;

private:
    PlayRecord last_;  // the record handed to onPlay when plays are not kept; its strings reused
};

}  // namespace burrow
