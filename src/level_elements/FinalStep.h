// Authoring helper that lays out the bonus steps above the boss: values from StartStepBonus up by
// StepBonus, coloured along a gradient, Space apart.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CurveCodecs.h"
#include "engine/math/Gradient.h"

namespace burrow {

class BonusStep;
class Template;

class FinalStep : public Component {
public:
    int MaxGradientIndex = 20;
    int BonusCount = 10;
    float Space = 1.0f;
    float StepBonus = 0.2f;
    float StartStepBonus = 1.0f;
    const Template* bonusStepPrefab = nullptr;
    Transform* bonusStepContainer = nullptr;
    Gradient gradient;
    std::vector<BonusStep*> bonusSteps;

    void ReInstantiate();
    void Spawn() { Spawn(BonusCount); }
    void Spawn(int spawnCount);
    void ReRange();
    void setCell(int i);

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
