// Light: the scene's directional light, shining along its transform's forward. The first enabled
// light of the world lights every camera; without one, RenderSettings' light is used.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "engine/render/ComponentList.h"

namespace burrow {

class Light : public Component {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;

    static const std::vector<Light*>& allLights() { return ComponentList<Light>::all(); }

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
    void Reflect(Reflector& r) override;

private:
    friend struct ComponentList<Light>;
    int listIndex_ = -1;
};

}  // namespace burrow
