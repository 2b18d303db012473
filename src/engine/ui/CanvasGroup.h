// CanvasGroup: fades and locks a whole subtree. alpha multiplies the vertex alpha of every
// graphic below; interactable false makes every Selectable below ignore touches (and look
// disabled); blocksRaycasts false lets touches pass through the subtree. Nested groups combine.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined state of the enabled groups on `t` and above it.
    static float AlphaAt(const Transform* t);
    static bool InteractableAt(const Transform* t);

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
