// What the command line asked of one run of the game.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace burrow {

struct RunOptions {
    bool headless = false;
    int level = -1;          // stored as "LevelIndex" before start when >= 0
    uint32_t seed = 1;
    int frames = -1;         // stop after this many frames; -1: when the (last) level has ended
    std::string input;       // scripted fingers (JSON lines)
    bool autoplay = false;
    int levels = 1;          // levels played in a row
    bool levelsGiven = false;  // --levels was given: the run ends after them even under --frames
    std::string trace;       // "-" for standard output
    std::string settings;    // settings database; empty: the default (desktop) or a temporary one (headless)
    std::vector<std::pair<int, std::string>> screenshots;  // frame, PNG file
    std::string dump;
    bool timings = false;
    int width = 1080;
    int height = 1920;
    std::string assets;      // asset root override
    int levelFrames = 36000;  // a level lasting this many frames ends the run (without --frames)
};

}  // namespace burrow
