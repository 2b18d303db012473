// One reward card of the completed screen: dealt face down with a coin reward (or an item), turned
// by the player (paid at the end of its turn) or revealed by its handler (claimable by a rewarded
// advertisement).
//
// The turn is three authored animations chained: the pop-up of the whole card, the first side
// (the back folding away) and the second side (the face unfolding). The claim button appears
// only on a revealed card, never on a face-down one.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace burrow {

class Button;
class CardsRewardHandler;
class Image;
class MeshImage;
class Text;
class TweenAnimation;
struct Item;

class RewardCard : public Component {
public:
    Image* coinsImage = nullptr;  // face of a coin card
    Image* itemImage = nullptr;   // face of an item card; coins fly from here
    Text* itemName_Text = nullptr;  // the item's name on an item card
    MeshImage* itemPicture = nullptr;  // the icon of the item card
    Button* CardButton = nullptr;   // turns the card
    Button* RewardGetIt = nullptr;  // claim by advertisement
    Text* coins_Text = nullptr;     // "+" + coins
    TweenAnimation* PopUpAnimation = nullptr;
    TweenAnimation* FirstSideAnimation = nullptr;
    TweenAnimation* SecondSideAnimation = nullptr;

    Item* item = nullptr;  // the prize item, or none for a coin card
    int coins = 0;
    bool isFliped = false;
    bool Trigged = false;  // a reward is due and not yet paid

    void Initialize(CardsRewardHandler* handler, int rewardCoins, Item* rewardItem);
    // Reveals a card not yet turned, without a due reward.
    void FlipCard();
    // Pays the due reward once.
    void GetReward();
    void onCardClicked();
    void onRewardGetItClicked();
    // The advertisement's answer to this card's claim.
    void OnRewardedResult(const std::string& status);
    // Whether the card may still be tapped to be turned.
    bool CanBeTurned() const;

    void Start() override;
    void Reflect(Reflector& r) override;

private:
    void OnPopUpDone();
    void OnFirstSideDone();
    void OnSecondSideDone();
    void Wire();
    Ref<CardsRewardHandler> handler_;
    bool wired_ = false;
    int request_ = 0;  // changes with every claim and every deal; stale answers are dropped
    bool waiting_ = false;
};

}  // namespace burrow
