// A strict RIFF/WAVE reader: 16-bit integer PCM or 32-bit IEEE float (plain or
// WAVE_FORMAT_EXTENSIBLE), mono or stereo, any sample rate. Unknown chunks (LIST, fact, cue ...)
// are skipped; anything malformed or unsupported is refused with the file and the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace burrow {

struct WavData {
    int channels = 0;
    int frequency = 0;           // frames per second
    std::vector<float> samples;  // interleaved, full scale = 1
    int frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
};

// Throws AssetError(file, "", what is wrong).
WavData ParseWav(const uint8_t* bytes, size_t size, const std::string& file);

}  // namespace burrow
