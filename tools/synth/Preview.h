// A picture of a recording, for checking envelopes, edges and loop seams by eye: the waveform, its
// short-term level in dB (with the -40 dB line), a log-frequency spectrogram, and close-ups of the
// first and last 20 ms (for a loop, its last 10 ms running into its first 10 ms).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace burrow::synth {

// Throws std::runtime_error naming the path when the PNG cannot be written.
void WritePreview(const std::filesystem::path& png, const std::vector<int16_t>& pcm, bool loop);

}  // namespace burrow::synth
