// The alternatives of one layer on one character, in the order of the layer's items.
#pragma once

#include <vector>

#include "engine/core/Reflect.h"

namespace burrow {

class GameObject;

struct CharacterItem {
    std::vector<GameObject*> Items;

    void Reflect(Reflector& r) { r("Items", Items); }
};

}  // namespace burrow
