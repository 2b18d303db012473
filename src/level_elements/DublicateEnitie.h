// One pending duplication at a multiplier gate: the guy that entered and how long it has waited.
#pragma once

#include "engine/core/Ref.h"

namespace burrow {

class GuyController;

struct DublicateEnitie {
    float time = 0.0f;
    Ref<GuyController> guyController;  // null once that guy dies or goes back to the pool
};

}  // namespace burrow
