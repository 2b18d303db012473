// The smallest correct RIFF/WAVE file: one "fmt " chunk (PCM, mono, 16-bit) and one "data" chunk,
// little-endian whatever the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "synth/Dsp.h"

namespace burrow::synth {

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& pcm, int sampleRate = kSampleRate);
// Writes `bytes` to `path` whole; throws std::runtime_error naming the path when it cannot.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace burrow::synth
