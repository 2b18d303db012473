// A group of alternative objects: the current biome's variation index for the layer picks the one
// shown.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class EnvironmentThemes : public Component {
public:
    int layer = 0;
    int defaultIndex = 0;
    std::vector<GameObject*> EnvVariation;

    void DoInstantiate();
    void UpdateEnvironment(int index);

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
