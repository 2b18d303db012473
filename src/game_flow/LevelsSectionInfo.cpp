#include "game_flow/LevelsSectionInfo.h"

namespace burrow {

const char* DifficultyName(DifficultyState d) {
    for (const auto& [name, value] : EnumNames<DifficultyState>::values)
        if (value == d) return name;
    return "Unknown";
}

void LevelsSectionInfo::Reflect(Reflector& r) {
    r("StartFromLevel", StartFromLevel);
    r("SectionCount", SectionCount);
    r("difficultyState", difficultyState);
    r("StartEnemeyCount", StartEnemeyCount);
    r("StartGuyCount", StartGuyCount);
}

}  // namespace burrow
