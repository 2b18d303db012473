/*
 * Both queries follow the parent links from the given transform, itself included, up to the root
 * and look at the enabled groups they meet: alphas multiply, while one non-interactable group
 * settles the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflect.h"

namespace burrow {

// A group at 0.5 under another at 0.5 gives 0.25.
float CanvasGroup::AlphaAt(const Transform* t) {
    float a = 1.0f;
    for (; t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled())
            a *= Mathf::Clamp01(g->alpha);
    return a;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
    for (; t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->enabled() && !g->interactable)
            return false;
    return true;
}

void CanvasGroup::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("alpha", alpha);
    r("interactable", interactable);
    r("blocksRaycasts", blocksRaycasts);
}

}  // namespace burrow
