// Orders level-range records by their distance from a level index, nearest first.
#pragma once

#include "game_flow/LevelsSectionInfo.h"

namespace burrow {

class LevelsSectionInfoComparable {
public:
    explicit LevelsSectionInfoComparable(int levelIndex) : index(levelIndex) {}

    int index;

    // 1 when y is nearer, 0 at equal distance, -1 when x is nearer.
    int Compare(const LevelsSectionInfo& x, const LevelsSectionInfo& y) const;
    // Strict weak order for std::stable_sort: equal distances keep their order.
    bool operator()(const LevelsSectionInfo& x, const LevelsSectionInfo& y) const { return Compare(x, y) < 0; }
};

}  // namespace burrow
