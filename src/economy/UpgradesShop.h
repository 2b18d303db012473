// One upgrade line on the start screen: its levels in buying order, the card's labels and buy
// button, and what has been bought, kept in stored settings ("CurrentItemIndex" + ID, the next
// level to buy, and "ShopedItemIndex" + ID, the last level bought). A level is paid with coins
// when the wallet holds enough, otherwise by a rewarded advertisement.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "economy/UpgradeItem.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace burrow {

class Button;
class CoinsManager;
class Text;

class UpgradesShop : public Component {
public:
    static constexpr const char* CURRENT_ITEM_KEY = "CurrentItemIndex";
    static constexpr const char* SHOPED_ITEM_KEY = "ShopedItemIndex";
    static constexpr const char* LimitedText = "Limited";

    Event<UpgradeItem> onUpgraded;  // with the level just bought
    int ID = 0;
    Text* costText = nullptr;        // price of the next level, or "Limited"
    Text* LevelText = nullptr;       // "Level " + next level's number
    Text* BallsCountText = nullptr;  // the gain, formatted with `argument`
    Button* Buy_Button = nullptr;
    GameObject* CoinsPaid = nullptr;  // shown when the button pays with coins
    GameObject* AdsPaid = nullptr;    // shown when it plays an advertisement
    std::string argument = "+{0}";    // {0} is the decimal Count
    UpgradeItem defaultItem;          // the gain shown when complete with nothing bought
    std::vector<UpgradeItem> UpgradeItems;
    int currentIndex = 0;
    int shopedItemIndex = -1;
    float orgFontSize = 0.0f;       // the price label's authored size, captured at first load
    float limitedFontSize = 10.9f;  // the price label's size while it reads "Limited"
    bool OnCached = false;

    // Loads the stored indices once, then answers the last bought level if asked.
    void PreInstantite(const std::function<void(const UpgradeItem*)>& returnShopedItem = nullptr);
    // The last level bought, or null when nothing is.
    const UpgradeItem* getShopedItem();
    // The next level to buy, or null when the line is complete.
    const UpgradeItem* getCurrentItem();
    bool isBallItemCanBuyIt(const UpgradeItem* ballItem) const;
    bool isCurrentBallItemCanBuyIt();
    void UpdateVisual();
    // The buy button: coins when the wallet can pay, else a rewarded advertisement.
    void UpgradeItem_Button();
    // Buys the next level with coins; null when the line is complete.
    const UpgradeItem* BuyCurrentItem();
    // `argument` with {0} replaced by `count`.
    std::string FormatGain(int count) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void OnRewardedResult(const std::string& status);
    // Moves the stored indices one level on.
    void Advance();
    void SubscribeWallet();
    CoinsManager* wallet_ = nullptr;  // the wallet whose onCoinsUpdated we listen to
};

}  // namespace burrow
