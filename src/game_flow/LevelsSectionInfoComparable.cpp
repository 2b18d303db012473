#include "game_flow/LevelsSectionInfoComparable.h"

#include <cstdlib>

namespace burrow {

int LevelsSectionInfoComparable::Compare(const LevelsSectionInfo& x, const LevelsSectionInfo& y) const {
    // 64-bit so extreme authored values cannot overflow the distance.
    long long dx = std::llabs(static_cast<long long>(index) - x.StartFromLevel);
    long long dy = std::llabs(static_cast<long long>(index) - y.StartFromLevel);
    if (dy < dx) return 1;
    if (dx == dy) return 0;
    return -1;
}

}  // namespace burrow
