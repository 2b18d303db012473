// The mystery boxes of the completed screen, shown instead of the reward cards when three keys
// are held: each box costs a key, one box hides the best-prize item, and a rewarded advertisement
// refills the keys at most twice per opening.
//
// Decisions:
// - The opening ends when the keys run out or when no unopened box is left, whichever comes
//   first; the refill is offered only while an unopened box remains, so a refill always has
//   something to open.
// - A box cannot be opened without a key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "economy/Item.h"
#include "engine/core/Component.h"

namespace burrow {

class BoxCard;
class Button;
class Image;
class MeshImage;
class Text;

class MysterioBoxesHandler : public Component {
public:
    static constexpr int PrizeBoxCoins = 100;  // what the prize box is worth (not paid as coins)
    static constexpr int MaxRefills = 2;

    std::vector<int> coinsPack;
    std::vector<BoxCard*> boxCards;
    std::vector<std::shared_ptr<Item>> boxCardItems;
    GameObject* ButtonsContainer = nullptr;
    Image* BestPrize = nullptr;
    Text* bestPrizeName_Text = nullptr;  // the best prize's name beside its icon
    MeshImage* itemPicture = nullptr;  // the icon of the best prize
    Button* ReFillKeys = nullptr;

    std::vector<Item*> tmp_LockedItems;
    int repeatCount = 0;
    Item* bestPrize = nullptr;

    void Initialize();
    void onBoxOpend();
    void OnReFillKeys();
    // The advertisement's answer to the refill still out.
    void OnRewardedResult(const std::string& status);
    int UnopenedBoxes() const;
    int Keys() const;

    void Start() override;
    void Reflect(Reflector& r) override;

private:
    void Finish();
    bool wired_ = false;
    bool waiting_ = false;
    int request_ = 0;
};

}  // namespace burrow
