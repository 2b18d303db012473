/*
 * Maps a list index to a grid cell: space 1, rows 2, columns 3, index 4 gives (-1.5, -2).
 */
#include "characters/CrowdKit.h"

namespace burrow {

Vector3 CrowdKit::SlotPosition(int i, float space, int rows, int columns, float z) {
    const float S = space;
    const int R = rows;
    const int C = columns;
    float x = S * C * static_cast<float>(i % C) - 0.5f * S * static_cast<float>(C * C);
    float y = -S * R * static_cast<float>(i / R);
    return Vector3(x, y, z);
}

}  // namespace burrow
