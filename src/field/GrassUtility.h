// Base of the level's authored cutters: the field manager tells each one, once per level build,
// that the chunks have been reset, and the cutter then cuts its shape.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class GrassUtility : public Component {
public:
    virtual void OnGrassManagerInitiated() {}
};

}  // namespace burrow
