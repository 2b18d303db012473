/*
 * Makes the economy components known to the type registry, each under a text name equal to its
 * class name. The function only registers: it creates no component and reads no game state. The
 * headers are included because each class is handed over as a template argument.
 */
#include "economy/EconomyModule.h"

#include "economy/BoxCard.h"
#include "economy/CardsRewardHandler.h"
#include "economy/CharacterSkinHandler.h"
#include "economy/CoinsManager.h"
#include "economy/ElementProgression.h"
#include "economy/InGameItemsManager.h"
#include "economy/ItemsManager.h"
#include "economy/KeyUI.h"
#include "economy/KeysUIHandler.h"
#include "economy/MysterioBoxesHandler.h"
#include "economy/RewardCard.h"
#include "economy/ShopCase.h"
#include "economy/ShopManager.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/TypeRegistry.h"
#include "level_elements/Coin.h"
#include "level_elements/Key.h"

namespace burrow {

// The name strings and the class arguments are written separately, so renaming a class does not
// change the name it is registered under; keep the two in step by hand.
void RegisterEconomyComponents() {
    TypeRegistry::Register<CoinsManager>("CoinsManager", 200);
    TypeRegistry::Register<UpgradesShopManager>("UpgradesShopManager", 200);
    TypeRegistry::Register<UpgradesShop>("UpgradesShop", 200);
    TypeRegistry::Register<InGameItemsManager>("InGameItemsManager", 200);
    TypeRegistry::Register<ItemsManager>("ItemsManager", 200);
    TypeRegistry::Register<CharacterSkinHandler>("CharacterSkinHandler", 200);
    TypeRegistry::Register<ShopManager>("ShopManager", 200);
    TypeRegistry::Register<ShopCase>("ShopCase", 200);
    TypeRegistry::Register<KeyUI>("KeyUI", 200);
    TypeRegistry::Register<KeysUIHandler>("KeysUIHandler", 200);
    TypeRegistry::Register<ElementProgression>("ElementProgression", 200);
    TypeRegistry::Register<CardsRewardHandler>("CardsRewardHandler", 200);
    TypeRegistry::Register<RewardCard>("RewardCard", 200);
    TypeRegistry::Register<MysterioBoxesHandler>("MysterioBoxesHandler", 200);
    TypeRegistry::Register<BoxCard>("BoxCard", 200);
    // The pickups are level elements; they are registered here with the wallet and keys they feed.
    TypeRegistry::Register<Coin>("Coin", 0);
    // Both pickups pass 0 where the components above pass 200, so a line copied from above needs
    // its number changed as well.
    TypeRegistry::Register<Key>("Key", 0);
}

}  // namespace burrow
