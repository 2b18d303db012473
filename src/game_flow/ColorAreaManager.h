// Feeds the outlines of two coloured areas of the course to its materials, as vector arrays
// "_polyPoints_1" and "_polyPoints_2". Each area is an object whose children are its control
// points, in order.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"

namespace burrow {

class ColorAreaManager : public Component {
public:
    Transform* areaColor1 = nullptr;
    Transform* areaColor2 = nullptr;
    std::vector<std::shared_ptr<Material>> targetedMaterials;
    float time = 1.0f;  // starts past the period, so the first frame refreshes
    std::vector<Vector4> polyPoints_1;
    std::vector<Vector4> polyPoints_2;

    void Refresh();
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    static void Collect(const Transform* spline, std::vector<Vector4>& out);
};

}  // namespace burrow
