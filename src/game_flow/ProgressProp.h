// One cell of the five-level progress strip: ahead (0), passed (1) or current (2).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace burrow {

class Text;

class ProgressProp : public Component {
public:
    Text* textCount = nullptr;
    GameObject* unavailable = nullptr;
    GameObject* selected = nullptr;
    GameObject* hightlighted = nullptr;
    GameObject* icon = nullptr;
    GameObject* number = nullptr;

    int state = 0;  // last state set

    void setState(int state, const std::string& text);
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
