// The field's variation group: themed like any other group.
#pragma once

#include "game_flow/EnvironmentThemes.h"

namespace burrow {

class GrassTheme : public EnvironmentThemes {};

}  // namespace burrow
