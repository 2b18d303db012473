// The bonus level's final area. So far only the marker the level build looks for; the steps,
// doors and bonus wall come with the final bonus work.
#pragma once

#include "level_elements/FinalSector.h"

namespace burrow {

class FinalBonus : public FinalSector {};

}  // namespace burrow
