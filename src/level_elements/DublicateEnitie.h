// One pending duplication at a multiplier gate: the guy that entered and how long it has waited.
#pragma once

namespace burrow {

class GuyController;

struct DublicateEnitie {
    float time = 0.0f;
    GuyController* guyController = nullptr;  // not owned
};

}  // namespace burrow
