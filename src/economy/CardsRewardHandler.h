// The reward cards of the completed screen: deals a row of face-down cards with coin rewards,
// and once the player's card has turned, reveals the others with one replaced by a locked item.
//
// Decisions:
// - One card per opening: the first card tapped is the player's pick; the others stay face down
//   until revealed.
// - Without authored coin rewards nothing is dealt, and the continue controls show at once so
//   the screen always has a way on.
// - More cards than coin rewards draw again from the full list once it runs out.
#pragma once

#include <memory>
#include <vector>

#include "economy/Item.h"
#include "economy/RewardItems.h"
#include "engine/core/Component.h"

namespace burrow {

class RewardCard;

class CardsRewardHandler : public Component {
public:
    static constexpr float RevealDelay = 0.5f;  // seconds after a turn before the others reveal
    static constexpr int ItemCardCoins = 100;   // what an item card is worth (not paid as coins)

    std::vector<RewardItems> rewardItems;
    std::vector<RewardCard*> rewardCards;
    std::vector<std::shared_ptr<Item>> reawrdCardItems;
    GameObject* NextContainer = nullptr;  // continue controls, shown once the cards are revealed

    std::vector<RewardItems> tmp_rewardItems;
    std::vector<Item*> tmp_LockedItems;
    bool picked = false;  // a card has been chosen in this deal

    void Initialize();
    // Called 0.5 s after any card finished turning.
    void OnCardFinished();
    // A card was tapped: no other card may be picked in this deal.
    void OnCardPicked();

    void Reflect(Reflector& r) override;

private:
    bool revealed_ = false;
};

}  // namespace burrow
