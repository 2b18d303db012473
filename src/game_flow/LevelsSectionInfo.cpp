#include "game_flow/LevelsSectionInfo.h"

namespace burrow {

const char* DifficultyName(DifficultyState d) {
    for (const auto& [name, value] : EnumNames<DifficultyState>::values)
        if (value == d) return name;
    return "Unknown";
}

void LevelsSectionInfo::Reflect(Reflector& r) {
    r("StartFromLevel", StartFromLevel, Range::NonNegative());
    r("SectionCount", SectionCount, Range::Between(1, 50));
    r("difficultyState", difficultyState, Range::Between(0, 3));
    r("StartEnemeyCount", StartEnemeyCount, Range::Between(0, 1000));
    // An empty start crowd loses the level at once; the crowd holds at most 200.
    r("StartGuyCount", StartGuyCount, Range::Between(1, 200));
}

}  // namespace burrow
