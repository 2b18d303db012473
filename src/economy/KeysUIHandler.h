// The keys display: three slots that follow the keys held.
#pragma once

#include <array>

#include "engine/core/Component.h"

namespace burrow {

class KeyUI;

class KeysUIHandler : public Component {
public:
    std::array<KeyUI*, 3> Keys{};

    // Slot i holds a key iff i < x.
    void setKeys(int x);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
