// Screenshots of a world without a window.
//
// RenderToPNG makes a headless GL context of w x h, draws the world's cameras through a fresh
// GLRenderer and writes an RGB PNG. The fresh renderer is made active while it draws, so textures
// made earlier through another renderer (the UI's, a sprite's) are not available to it: a run that
// wants its UI or sprites in the picture keeps one offscreen GLContext + GLRenderer as the active
// renderer for the whole run and calls GLContext::SavePNG after the frame instead.
#pragma once

#include <string>

namespace burrow {

class World;

// False, with the reason in `error` (when given) and logged, if no GL context can be made or the
// file cannot be written.
bool RenderToPNG(World& world, int w, int h, const std::string& path, std::string* error = nullptr);

}  // namespace burrow
