// Scripted fingers for the headless runner, one JSON object per line:
//   {"frame": 30, "finger": "down", "x": 540, "y": 1500}        screen pixels, origin top left
//   {"frame": 31, "finger": "move", "world": [0.5, 12.0]}        a field point, projected with that frame's camera
// "finger" is down, move or up; an optional "id" picks the finger (default 0).
#pragma once

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace burrow {

struct ScriptedTouch {
    int frame = 0;
    enum class Kind { Down, Move, Up } kind = Kind::Down;
    int id = 0;
    bool isWorld = false;
    Vector2 point{0, 0};  // pixels, or world x/y when isWorld
};

class InputScript {
public:
    // Reads the whole file; throws AssetError naming the file, the line and the field.
    static InputScript Load(const std::string& file);
    // The touches of one frame, in file order.
    std::vector<const ScriptedTouch*> At(int frame) const;
    const std::vector<ScriptedTouch>& touches() const { return touches_; }

private:
    std::vector<ScriptedTouch> touches_;  // sorted by frame, stable
};

}  // namespace burrow
