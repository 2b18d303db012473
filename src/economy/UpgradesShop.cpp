/*
 * Runs one upgrade line from its stored progress to its card and its purchases. Two indices carry
 * the state: currentIndex is the next level to buy and shopedItemIndex the last one bought, and
 * Advance moves both together. A press of the button leads either to BuyCurrentItem or to an
 * advertisement answered in OnRewardedResult, and both announce the level through onUpgraded. The
 * getters load the indices on first use, so a reader may ask before Awake has run.
 */
#include "economy/UpgradesShop.h"

#include <string>

#include "economy/CoinsManager.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/Show.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/QuaysideMax.h"

namespace burrow {

// [SECTION] lifecycle

void UpgradesShop::Awake() { PreInstantite(); }

void UpgradesShop::OnEnable() {
    SubscribeWallet();
    if (Buy_Button) Buy_Button->onClick.Add(this, &UpgradesShop::UpgradeItem_Button);
    UpdateVisual();
}

// A line enabled before the wallet existed (hierarchy order) listens to it from its first frame.
void UpgradesShop::Start() {
    // OnEnable already subscribed in the usual case; leaving here keeps it to one subscription.
    if (wallet_) return;
    SubscribeWallet();
    if (wallet_) UpdateVisual();
}

void UpgradesShop::OnDisable() {
    // Only the live wallet: one torn down before us has already cleared Instance.
    if (wallet_ && wallet_ == CoinsManager::Instance)
        wallet_->onCoinsUpdated.Remove(this, &UpgradesShop::UpdateVisual);
    wallet_ = nullptr;
    if (Buy_Button) Buy_Button->onClick.Remove(this, &UpgradesShop::UpgradeItem_Button);
}

void UpgradesShop::OnDestroy() {
    // Readers hold this line by pointer; a line that goes away leaves none of them dangling.
    if (UpgradesShopManager::Instance) std::erase(UpgradesShopManager::Instance->upgradesShops, this);
    // Cleared only while it still points at this line, so another line registered there is left
    // alone.
    if (CoinsManager::Instance && CoinsManager::Instance->coinsMultUpgradeItem == this)
        CoinsManager::Instance->coinsMultUpgradeItem = nullptr;
}

void UpgradesShop::SubscribeWallet() {
    wallet_ = CoinsManager::Instance;
    if (wallet_) wallet_->onCoinsUpdated.Add(this, &UpgradesShop::UpdateVisual);
}

// [SECTION] state

void UpgradesShop::PreInstantite(const std::function<void(const UpgradeItem*)>& returnShopedItem) {
    // Runs once per object. The defaults, 0 and -1, mean the first level is next and nothing is
    // bought. The ID is part of both keys, so two lines with the same ID would share their
    // progress.
    if (!OnCached) {
        currentIndex = Settings::GetInt(CURRENT_ITEM_KEY + std::to_string(ID), 0);
        shopedItemIndex = Settings::GetInt(SHOPED_ITEM_KEY + std::to_string(ID), -1);
        // Must be read before UpdateVisual can switch the label to limitedFontSize, or the smaller
        // size would be restored as the authored one.
        if (costText) orgFontSize = costText->fontSize;
        OnCached = true;
    }
    if (returnShopedItem) returnShopedItem(getShopedItem());
}

const UpgradeItem* UpgradesShop::getShopedItem() {
    PreInstantite();
    // The range check covers -1 as well as a stored index beyond a list that now has fewer levels.
    // The pointer leads into UpgradeItems and holds only while that list is unchanged.
    if (shopedItemIndex < 0 || shopedItemIndex >= static_cast<int>(UpgradeItems.size())) return nullptr;
    return &UpgradeItems[static_cast<size_t>(shopedItemIndex)];
}

const UpgradeItem* UpgradesShop::getCurrentItem() {
    PreInstantite();
    // After the last purchase currentIndex equals the list's size, which is how a complete line is
    // recognised.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(UpgradeItems.size())) return nullptr;
    return &UpgradeItems[static_cast<size_t>(currentIndex)];
}

bool UpgradesShop::isBallItemCanBuyIt(const UpgradeItem* ballItem) const {
    // A balance equal to the price is enough. A null level or a missing wallet answers false.
    return ballItem && CoinsManager::Instance && CoinsManager::Instance->Coins() >= ballItem->cost;
}

bool UpgradesShop::isCurrentBallItemCanBuyIt() { return isBallItemCanBuyIt(getCurrentItem()); }

std::string UpgradesShop::FormatGain(int count) const {
    std::string out = argument;
    const std::string value = std::to_string(count);
    // The search resumes behind the inserted digits. With "+{0}" and 5, the match at 1 gives "+5",
    // and the next search from 2 finds nothing.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

// [SECTION] card

void UpgradesShop::UpdateVisual() {
    PreInstantite();
    const UpgradeItem* bought = getShopedItem();
    const UpgradeItem& shown = bought ? *bought : defaultItem;
    // The index counts from 0, so a fresh line reads "Level 1".
    if (LevelText) LevelText->SetText("Level " + std::to_string(currentIndex + 1));
    if (const UpgradeItem* next = getCurrentItem()) {
        if (costText) costText->SetNumber(next->cost);
        if (BallsCountText) BallsCountText->SetText(FormatGain(next->Count));
        // Stays pressable when the coins fall short, because the press then plays an
        // advertisement.
        if (Buy_Button) Buy_Button->interactable = true;
        const bool coins = isBallItemCanBuyIt(next);
        Show(CoinsPaid, coins);
        Show(AdsPaid, !coins);
        if (costText) costText->fontSize = orgFontSize;
    } else {
        if (BallsCountText) BallsCountText->SetText(FormatGain(shown.Count));
        Show(CoinsPaid, true);
        Show(AdsPaid, false);
        if (costText) {
            costText->fontSize = limitedFontSize;
            costText->SetText(LimitedText);
        }
        if (Buy_Button) Buy_Button->interactable = false;
    }
}

// [SECTION] buying

void UpgradesShop::UpgradeItem_Button() {
    if (!isCurrentBallItemCanBuyIt()) {
        QuaysideMax::ShowRewarded(
            [this](const std::string& status, const std::string&, int) { OnRewardedResult(status); }, "", 0);
        return;
    }
    // A null answer means there was nothing to buy, and then no event is sent.
    if (const UpgradeItem* bought = BuyCurrentItem()) onUpgraded.Invoke(*bought);
}

void UpgradesShop::OnRewardedResult(const std::string& status) {
    // The status first: a result that arrives while the scene is torn down says "closed".
    if (status != "succeeded") return;
    // Looked up when the answer arrives rather than when the advertisement started, so the level
    // granted is the one that is next by now.
    const UpgradeItem* next = getCurrentItem();
    if (!next) return;
    // Copied before Advance, so the listeners get the level just granted even if one of them
    // changes the list.
    const UpgradeItem bought = *next;
    Advance();
    onUpgraded.Invoke(bought);
    // No coins move on this path, so no balance event can be counted on to redraw the card.
    UpdateVisual();
}

const UpgradeItem* UpgradesShop::BuyCurrentItem() {
    Debug::Log("Upgrade ID : " + std::to_string(ID) + " TO : " + std::to_string(currentIndex));
    const UpgradeItem* next = getCurrentItem();
    if (!next) return nullptr;
    // Advancing before the payment means that a redraw set off by the balance change already shows
    // the following level. The pointer in next stays valid, as Advance changes only the indices.
    // The caller has already compared the price with the balance.
    Advance();
    if (CoinsManager::Instance) CoinsManager::Instance->RemoveCoins(next->cost);
    return next;
}

// Buying index 2 stores 2 as the last bought and 3 as the next. Callers check getCurrentItem
// first, which keeps currentIndex from running past the list's size.
void UpgradesShop::Advance() {
    Settings::SetInt(SHOPED_ITEM_KEY + std::to_string(ID), currentIndex);
    shopedItemIndex = currentIndex;
    ++currentIndex;
    Settings::SetInt(CURRENT_ITEM_KEY + std::to_string(ID), currentIndex);
}

// The two indices are left out because they come from Settings.
void UpgradesShop::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("ID", ID);
    r("costText", costText);
    r("LevelText", LevelText);
    r("BallsCountText", BallsCountText);
    r("Buy_Button", Buy_Button);
    r("CoinsPaid", CoinsPaid);
    r("AdsPaid", AdsPaid);
    r("argument", argument);
    r("defaultItem", defaultItem);
    r("UpgradeItems", UpgradeItems);
    r("limitedFontSize", limitedFontSize);
}

}  // namespace burrow
