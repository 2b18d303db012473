// The in-world guy and enemy counts at the final area.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class TextLabel;

class FinalGuysNumberUI : public Component {
public:
    static FinalGuysNumberUI* Instance;

    TextLabel* guysNumber = nullptr;
    TextLabel* EnemeysNumber = nullptr;

    void SetGuysCount(int count);
    // Hides the enemy label at 0.
    void SetEnemiesCount(int count);

    void OnEnable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
