// One authored piece of a course: a group of level elements whose size is a baked box. The level
// generator stacks parts along +y, so only the box's half-height matters for placement.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace burrow {

class MeshRenderer;
class ObjectTheme;
class EnvironmentThemes;

class SectionPart : public Component {
public:
    MeshRenderer* boundMesh = nullptr;  // when set, its world bounds are the part's size
    Bounds SectionBounds;                // baked; refreshed from boundMesh when placed
    Transform* targetBounds = nullptr;   // root of the renderers that define the size
    Transform* centerTransform = nullptr;
    std::vector<Transform*> itemsPositions;  // pickup spots by pickup index
    std::vector<ObjectTheme*> objectThemes;
    std::vector<EnvironmentThemes*> environmentThemes;
    Vector3 offset{0.0f};  // baked box centre minus centerTransform's position; only y is used

    void setPosition(Vector3 newPosition);
    void DoPreInstantiate();
    void SpawnItem(int index);
    // Authoring steps: bake the box and collect the themed pieces.
    void GenerateBound();
    void ReInstantiate();

    // Parts authored without a baked box or theme lists get them baked when they are created.
    void Awake() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
