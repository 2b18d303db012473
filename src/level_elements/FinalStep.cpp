/*
 * Brings the bonus steps under a container to a wanted number, then gives each its colour, value
 * and height from its index. Spawn compares the steps it finds with the request and adds or
 * removes the difference. It then collects the list again before ReRange writes the cells, because
 * the first list no longer matches the container.
 */
#include "level_elements/FinalStep.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "level_elements/BonusStep.h"

namespace burrow {

void FinalStep::ReInstantiate() {
    bonusSteps.clear();
    if (bonusStepContainer) bonusStepContainer->gameObject()->GetComponentsInChildren<BonusStep>(bonusSteps, true);
}

void FinalStep::Spawn(int spawnCount) {
    ReInstantiate();
    if (!bonusStepContainer) return;
    int n = static_cast<int>(bonusSteps.size());
    if (n < spawnCount && bonusStepPrefab) {
        for (int i = n; i < spawnCount; ++i) Instantiate(bonusStepPrefab, bonusStepContainer);
    } else {
        for (int i = n; i > spawnCount; --i) {
            // Read anew on each pass, since the previous pass destroyed the last child.
            int children = bonusStepContainer->childCount();
            if (children == 0) break;
            DestroyImmediate(bonusStepContainer->GetChild(children - 1)->gameObject());
        }
    }
    // Destroyed steps would otherwise leave dangling pointers in bonusSteps, and new ones would be
    // absent.
    ReInstantiate();
    ReRange();
}

void FinalStep::ReRange() {
    for (int i = 0; i < static_cast<int>(bonusSteps.size()); ++i) setCell(i);
}

void FinalStep::setCell(int i) {
    if (i < 0 || i >= static_cast<int>(bonusSteps.size()) || !bonusSteps[static_cast<size_t>(i)]) return;
    BonusStep* step = bonusSteps[static_cast<size_t>(i)];
    float fi = static_cast<float>(i);
    // The colour depends on MaxGradientIndex, not on how many steps exist: with 20, step 5 samples
    // the gradient at 0.25.
    step->bonusColor = gradient.Evaluate(MaxGradientIndex != 0 ? fi / static_cast<float>(MaxGradientIndex) : 0.0f);
    // With a start of 1.0 and a step of 0.2, index 3 is worth 1.6.
    step->bonus = StartStepBonus + StepBonus * fi;
    step->UpdateBonusText();
    step->transform->SetLocalPosition(Vector3(0.0f, Space * fi, 0.0f));
}

void FinalStep::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("MaxGradientIndex", MaxGradientIndex, Range::NonNegative());
    r("BonusCount", BonusCount, Range::NonNegative());
    r("Space", Space);
    r("StepBonus", StepBonus);
    r("StartStepBonus", StartStepBonus);
    r("bonusStepPrefab", bonusStepPrefab);
    r("bonusStepContainer", bonusStepContainer);
    r("gradient", gradient);
}

}  // namespace burrow
