/*
 * Publishes the manager through Instance while it lives and finds lines by a linear scan.
 */
#include "economy/UpgradesShopManager.h"

#include "economy/UpgradesShop.h"
#include "engine/core/Reflect.h"

namespace burrow {

UpgradesShopManager* UpgradesShopManager::Instance = nullptr;

void UpgradesShopManager::Awake() { Instance = this; }

void UpgradesShopManager::OnDestroy() {
    // Another manager may have taken Instance over in its Awake, and its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

UpgradesShop* UpgradesShopManager::GetUpgradesShop(int ID) const {
    for (UpgradesShop* s : upgradesShops)
        if (s && s->ID == ID) return s;
    return nullptr;
}

void UpgradesShopManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("upgradesShops", upgradesShops);
}

}  // namespace burrow
