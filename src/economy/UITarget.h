// Base of the interface's selectable targets: DO is what choosing the target does.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class UITarget : public Component {
public:
    virtual void DO() {}
};

}  // namespace burrow
