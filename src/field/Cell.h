// One cell of the digging grid.
#pragma once

#include "engine/math/Types.h"

namespace burrow {

struct Cell {
    Vector3 position{0, 0, 0};  // world
    bool digged = false;
};

}  // namespace burrow
