// A tab bar: tab i selected shows its front look and its panel, every other tab its back look.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class GameObject;

class TapsHandler : public Component {
public:
    // Entry i of each list belongs to tab i; the three lists have one length.
    std::vector<GameObject*> backTaps;
    std::vector<GameObject*> frontTaps;
    std::vector<GameObject*> Panels;

    // An index outside the tabs shows every back tab and no panel.
    void ShowTap(int index);

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
