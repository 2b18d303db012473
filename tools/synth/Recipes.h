// One recipe per recording the game plays. A recipe renders a raw take (starting from silence,
// not yet normalised); Bank finishes and names it. Lists of recordings take a variation index.
#pragma once

#include <vector>

#include "synth/Dsp.h"

namespace burrow::synth {

struct Recipe {
    const char* name;  // the sound's member name; files are <name>.wav, <name>_<n>.wav or <name>_loop.wav
    int variations;    // 0 for a single recording, else the length of its list
    bool loop;         // a seamless loop, rendered kLoopCrossfade seconds longer than it plays
    Buffer (*make)(int variation);
};

// In the game's sound order (claimGems first, Wind last), then the digging loop.
const std::vector<Recipe>& Recipes();

}  // namespace burrow::synth
