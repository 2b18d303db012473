// The seams between the runner and the game: the game fills these at start-up, the runner calls
// them. An option whose hook is still empty is refused with a one-line message.
#pragma once

#include <functional>

#include "engine/core/Trace.h"

namespace burrow {

struct RunnerHooks {
    // Registers the game's component classes.
    static std::function<void()> registerComponents;
    // Whether the current level has ended (won or lost) and its end screen is up.
    static std::function<bool()> levelEnded;
    // Presses continue (after a win) or restart (after a loss) on the end screen.
    static std::function<void()> pressContinue;
    // Runs the route bot for one frame (before the frame's platform events).
    static std::function<void()> autoplayStep;
    // Fills the dump's "chunks", "guys" and "enemies".
    static std::function<void(TraceFields& out)> dump;
    // Adds guys, enemies, crowd_y, camera_y and rebuilds to a frame_stats line.
    static std::function<void(TraceFields& out)> frameStats;
    // Whether a level is being played (between the first touch and its end); --timings counts
    // only those frames.
    static std::function<bool()> playing;
    // Adds the game's own timings (level builds) to the --timings summary.
    static std::function<void(TraceFields& out)> timings;
    // Field chunk rebuilds since start, for the --timings rate.
    static std::function<int64_t()> rebuildCount;
    // Adds the game's own memory figures (the level, scene objects, pools) to a memory line.
    static std::function<void(TraceFields& out)> memory;
};

}  // namespace burrow
