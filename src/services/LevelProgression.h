// One level progress record for the analytics queue: started (1), completed (2) or failed (3).
#pragma once

#include <map>
#include <string>

namespace burrow {

struct LevelProgression {
    int state = 1;            // the analytics service's progression status
    std::string v_LevelName;  // "Level " + index

    LevelProgression() = default;
    LevelProgression(int s, std::string name) : state(s), v_LevelName(std::move(name)) {}

    // Parameters of the app event that goes with the record.
    std::map<std::string, std::string> getDictionaty() const { return {{"LevelName", v_LevelName}}; }
};

}  // namespace burrow
