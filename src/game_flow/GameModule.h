// The whole game's component registration, and the answers the headless runner asks of it.
#pragma once

#include <cstdint>

#include "engine/core/Trace.h"

namespace burrow {

// Registers every game folder's components by name.
void RegisterGameComponents();

// Runner hooks: a level's end screen is up; press its continue (after a win) or restart (after a
// loss); add guys, enemies, crowd_y, camera_y and rebuilds to a frame_stats line.
bool GameLevelEnded();
void GamePressContinue();
void GameFrameStats(TraceFields& out);
// The runner's --dump: every chunk's contours, and the live guys' and enemies' positions (world units).
void GameDump(TraceFields& out);
// --timings: a level is being played; the field's rebuilds so far; each level build's milliseconds.
bool GamePlaying();
int64_t GameRebuildCount();
void GameTimings(TraceFields& out);
// The level just played, and the game's own lists that a campaign must not grow.
void GameMemory(TraceFields& out);

}  // namespace burrow
