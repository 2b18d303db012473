// A themed object: its renderer takes the current biome's material for its layer.
#pragma once

#include "engine/core/Component.h"
#include "game_flow/MaterialParametre.h"

namespace burrow {

class MeshRenderer;

class ObjectTheme : public Component {
public:
    int layer = 0;
    bool Ignore = false;
    MaterialParametre defaultMaterialParametre;  // the renderer's own material, captured once
    MeshRenderer* meshRenderer = nullptr;

    void DoInstantiate();
    void UpdateMaterial(const MaterialParametre& m);
    // Captures the renderer and its current materials as the default.
    void ReInstantiate();

    void Awake() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
