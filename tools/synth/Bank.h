// The whole set of recordings: rendered from the recipe table, finished, quantised, and written as
// WAV files with a manifest.json beside them. Rendering is deterministic: same bytes every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace burrow::synth {

struct Recording {
    std::string file;    // "Win.wav", "Hit_2.wav", "Dig_loop.wav"
    std::string name;    // the sound's member name ("Dig" for the digging loop)
    int variation = -1;  // index in its list, -1 for a single recording
    bool loop = false;
    std::vector<int16_t> pcm;  // mono, kSampleRate

    double seconds() const;
    // Peak of the 16-bit samples relative to full scale (32768).
    double peakDbfs() const;
};

// Every recording, in recipe order. Throws std::runtime_error naming the recording if a recipe
// renders silence or a non-finite sample.
std::vector<Recording> RenderBank();

// The manifest: sample rate and, per file, its name, duration (s) and peak (dBFS).
std::string ManifestJson(const std::vector<Recording>& bank);

// Creates `dir` if needed and writes every WAV, then the manifest last, so a manifest on disk
// means the set is complete: at `manifest`, or dir/manifest.json when that is empty (the build
// keeps it in the build tree, out of the game's asset folder). Throws std::runtime_error naming
// the path that failed.
void WriteBank(const std::filesystem::path& dir, const std::vector<Recording>& bank,
               const std::filesystem::path& manifest = {});

}  // namespace burrow::synth
