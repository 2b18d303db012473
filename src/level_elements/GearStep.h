// One sector of the bonus gear on the completed screen, marked with its coin multiplier.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace burrow {

class Text;

class GearStep : public Component {
public:
    int bonus = 2;
    Text* bonus_Text = nullptr;
    std::string WallTag = "Boss";

    void UpdateBonusText();

    void Start() override { UpdateBonusText(); }
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
