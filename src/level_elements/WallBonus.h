// The bonus wall above the steps: the kicked boss that reaches it sets the level bonus to the
// wall's value and is stopped at the wall's pivot.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace burrow {

class Collider2D;
class TextLabel;

class WallBonus : public Component {
public:
    std::string WallTag = "Boss";
    float bonus = 2.0f;
    TextLabel* bonus_Text = nullptr;
    Transform* Pivot = nullptr;
    bool IsTriggired = false;

    void UpdateBonusText();

    void Start() override { UpdateBonusText(); }
    void OnTriggerEnter2D(Collider2D* other) override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
