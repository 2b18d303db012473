// The registry of upgrade lines: readers (the level generator, the push platform, the guys, the
// wallet) find a line by its ID through it.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class UpgradesShop;

class UpgradesShopManager : public Component {
public:
    static UpgradesShopManager* Instance;

    std::vector<UpgradesShop*> upgradesShops;  // authored; a line that is destroyed leaves the list

    // The first line with this ID, or null.
    UpgradesShop* GetUpgradesShop(int ID) const;

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
