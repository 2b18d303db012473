/*
 * Deals random coin rewards to the cards, then turns the remaining ones once the first card has
 * finished turning. Drawing uses up a working copy, so the authored list stays whole for the next
 * deal. Initialize also collects the items that OnCardFinished may put on an unpicked card.
 */
#include "economy/CardsRewardHandler.h"

#include "economy/ItemsManager.h"
#include "economy/RewardCard.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/math/Random.h"
#include "engine/settings/Settings.h"

namespace burrow {

void CardsRewardHandler::Initialize() {
    picked = false;
    revealed_ = false;
    tmp_rewardItems = rewardItems;
    if (tmp_rewardItems.empty()) {
        // Nothing to deal: the player still needs a way on.
        if (NextContainer) NextContainer->SetActive(true);
        return;
    }
    for (RewardCard* card : rewardCards) {
        if (!card) continue;
        if (tmp_rewardItems.empty()) tmp_rewardItems = rewardItems;
        // Draws without putting back: with 3 rewards and 5 cards, the first three cards get each
        // reward once and the fourth starts a new round.
        const int at = Random::Range(0, static_cast<int>(tmp_rewardItems.size()));
        const int coins = tmp_rewardItems[static_cast<size_t>(at)].coins;
        tmp_rewardItems.erase(tmp_rewardItems.begin() + at);
        card->Initialize(this, coins, nullptr);
    }
    tmp_LockedItems.clear();
    // An item with no stored state reads as -1 and counts as locked; only a stored 0 rules it out.
    // The raw pointers rely on reawrdCardItems keeping the items alive.
    for (const auto& item : reawrdCardItems)
        if (item && Settings::GetInt(ItemsManager::LockedKey(item->ID), -1) != 0) tmp_LockedItems.push_back(item.get());
    if (NextContainer) NextContainer->SetActive(false);
}

void CardsRewardHandler::OnCardPicked() { picked = true; }

void CardsRewardHandler::OnCardFinished() {
    if (!revealed_) {
        // Set before the flips, since the revealed cards report here too when they finish.
        revealed_ = true;
        bool replaced = false;
        for (RewardCard* card : rewardCards) {
            if (!card) continue;
            // The picked card is already flipped and keeps its coins; the swap must come before
            // FlipCard so the new prize is what turns up.
            if (!replaced && !card->isFliped && !tmp_LockedItems.empty()) {
                Item* item = tmp_LockedItems[static_cast<size_t>(Random::Range(0, static_cast<int>(tmp_LockedItems.size())))];
                card->Initialize(this, ItemCardCoins, item);
                replaced = true;
            }
            card->FlipCard();
        }
    }
    if (NextContainer) NextContainer->SetActive(true);
}

void CardsRewardHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("rewardItems", rewardItems);
    r("rewardCards", rewardCards);
    r("reawrdCardItems", reawrdCardItems);
    r("NextContainer", NextContainer);
}

}  // namespace burrow
