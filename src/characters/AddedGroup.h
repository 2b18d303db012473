// A group of idle guys placed together in a section; it converts as one and shows its size.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class AddedGuy;
class GuyController;
class TextLabel;

class AddedGroup : public Component {
public:
    TextLabel* count_Text = nullptr;  // its parent hides when the group converts
    std::vector<AddedGuy*> addedGuys;  // the enabled idle guys below the group

    // Converts every idle guy of the group for the crowd of `guy`.
    void changeAll(GuyController* guy);

    void Start() override;
    void Reflect(Reflector& r) override;

private:
    void HideLabel();
};

}  // namespace burrow
