// Marks a decoration object of the level for its BrushHandler.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class Brush : public Component {};

}  // namespace burrow
