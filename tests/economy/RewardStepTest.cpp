// The reward step of the completed screen, built from the shipped templates: the element
// progression, the reward cards and the mystery boxes against a real wallet, catalogue, keys and
// store. Advertisements answer at once, as without a window.
#include <set>

#include "EconomyTestKit.h"
#include "economy/BoxCard.h"
#include "economy/CardsRewardHandler.h"
#include "economy/ElementProgression.h"
#include "economy/ItemsManager.h"
#include "economy/MysterioBoxesHandler.h"
#include "economy/RewardCard.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/QuaysideMax.h"

namespace burrow::testing {
namespace {

// Keeps plain pointers to the wallet, catalogue and key manager, which live in the world and are
// gone once TearDown clears it. Objects under test are made on top of them through Make.
class RewardStepTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The answer is static, so it is set here and again in TearDown; a test that leaves it at
        // closed or failed would otherwise change the ones after it.
        QuaysideMax::headlessAnswer = "succeeded";
        wallet = MakeWallet(0);
        catalogue = Instantiate(Template::Load("templates/ItemsManager"))->GetComponent<ItemsManager>();
        // Stored before the key manager exists, because it loads the count on creation.
        Settings::SetInt("KeyC", 0);
        keys = Instantiate(Template::Load("templates/KeyManager"))->GetComponent<InGameItemsManager>();
    }
    void TearDown() override {
        QuaysideMax::headlessAnswer = "succeeded";
        EconomyTest::TearDown();
    }
    // Activates the object whatever state its template is stored in, and runs one frame before the
    // component is handed out.
    template <class T>
    T* Make(const char* path) {
        GameObject* go = Instantiate(Template::Load(path));
        go->SetActive(true);
        Frames(1);
        return go->GetComponent<T>();
    }
    // Sums the coin amounts traced since the previous call, because Events empties the trace file
    // after reading. A second call right after a payment therefore gives 0, which the tests use to
    // show that nothing more was paid.
    int CoinsAwarded() {
        int sum = 0;
        for (auto& e : trace.Events("coins")) sum += e["amount"].get<int>();
        return sum;
    }
    static bool Shown(const Component* c) { return c && c->gameObject->activeInHierarchy(); }
    // Every stored lock of the listed items set to "unlocked".
    static void UnlockAll(const std::vector<std::shared_ptr<Item>>& items) {
        // Zero marks the item as unlocked, which takes it out of the candidates for the next
        // Initialize.
        for (const auto& i : items) Settings::SetInt(ItemsManager::LockedKey(i->ID), 0);
    }
    CoinsManager* wallet = nullptr;
    ItemsManager* catalogue = nullptr;
    InGameItemsManager* keys = nullptr;
};

// [SECTION] reward cards

struct DealCase {
    const char* name;
    bool noCoinRewards;
    bool noCandidates;
    int itemCards;      // cards holding an item once revealed
    // True when nothing was dealt: no pick can follow, so the continue controls have to be there
    // from the start.
    bool nextShownAtDeal;
};

class DealTest : public RewardStepTest, public ::testing::WithParamInterface<DealCase> {};

// Deals three cards, picks the one at index 1 and lets the rest reveal. The pick keeps and pays
// its coins; one of the other two may have been replaced by an item, and both can then be claimed.
TEST_P(DealTest, DealingAndRevealing) {
    const DealCase c = GetParam();
    auto* cards = Make<CardsRewardHandler>("templates/RewardCards");
    ASSERT_EQ(cards->rewardCards.size(), 3u);
    if (c.noCoinRewards) cards->rewardItems.clear();
    if (c.noCandidates) UnlockAll(cards->reawrdCardItems);
    cards->Initialize();
    EXPECT_EQ(cards->NextContainer->activeSelf(), c.nextShownAtDeal);
    if (c.noCoinRewards) {
        // Nothing dealt: the cards keep their authored look and the continue controls show.
        for (RewardCard* card : cards->rewardCards) EXPECT_EQ(card->coins, 0);
        return;
    }
    std::set<int> dealt;
    for (RewardCard* card : cards->rewardCards) {
        EXPECT_FALSE(card->isFliped);
        EXPECT_EQ(card->item, nullptr);
        EXPECT_FALSE(Shown(card->RewardGetIt)) << "no claim on a face-down card";
        EXPECT_EQ(card->coins_Text->text, std::string("+").append(std::to_string(card->coins)));
        // A set drops repeats, so three entries mean three different amounts.
        dealt.insert(card->coins);
    }
    EXPECT_EQ(dealt.size(), 3u) << "drawn without repetition";
    RewardCard* picked = cards->rewardCards[1];
    picked->CardButton->onClick.Invoke();
    // Clicked before a frame has passed, so the refusal cannot depend on the flip having finished.
    cards->rewardCards[0]->CardButton->onClick.Invoke();  // a second pick is refused
    EXPECT_FALSE(cards->rewardCards[0]->isFliped);
    Frames(120);
    int items = 0;
    for (RewardCard* card : cards->rewardCards) {
        EXPECT_TRUE(card->isFliped);
        items += card->item != nullptr;
        if (card != picked) {
            EXPECT_TRUE(Shown(card->RewardGetIt)) << "a revealed card can be claimed";
        }
        EXPECT_EQ(Shown(card->itemImage), card->item != nullptr);
        EXPECT_EQ(Shown(card->coinsImage), card->item == nullptr);
    }
    EXPECT_EQ(picked->item, nullptr) << "the pick keeps its coins";
    EXPECT_EQ(items, c.itemCards);
    EXPECT_TRUE(cards->NextContainer->activeSelf());
    EXPECT_EQ(CoinsAwarded(), picked->coins) << "only the pick paid";
}

// The lambda turns the case name into the test's suffix. NoCoinRewards returns before the reveal,
// so its itemCards value is not compared.
INSTANTIATE_TEST_SUITE_P(Cards, DealTest,
                         ::testing::Values(DealCase{"NoCoinRewards", true, false, 0, true},
                                           DealCase{"NoCandidates", false, true, 0, false},
                                           DealCase{"OneReplaced", false, false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardStepTest, ACardPaysOnceAndAClaimPaysItsRevealedCard) {
    auto* cards = Make<CardsRewardHandler>("templates/RewardCards");
    // Without item candidates the three cards hold coins, so a claim has an amount to compare.
    UnlockAll(cards->reawrdCardItems);
    cards->Initialize();
    RewardCard* picked = cards->rewardCards[0];
    picked->CardButton->onClick.Invoke();
    Frames(120);
    EXPECT_EQ(CoinsAwarded(), picked->coins);
    // Called directly, past the button, to show that the card itself remembers it has been paid.
    picked->GetReward();  // nothing is due any more
    EXPECT_EQ(CoinsAwarded(), 0);
    RewardCard* other = cards->rewardCards[2];
    // The advertisement answers succeeded at once, so the first click pays within the call and the
    // second finds the claim used.
    other->RewardGetIt->onClick.Invoke();
    other->RewardGetIt->onClick.Invoke();  // the claim is spent
    EXPECT_EQ(CoinsAwarded(), other->coins);
    EXPECT_FALSE(Shown(other->RewardGetIt));
    other->GetReward();
    EXPECT_EQ(CoinsAwarded(), 0);
}

TEST_F(RewardStepTest, AnItemCardStoresItsItemOwnedAndSelected) {
    auto* cards = Make<CardsRewardHandler>("templates/RewardCards");
    cards->Initialize();
    cards->rewardCards[0]->CardButton->onClick.Invoke();
    Frames(120);
    RewardCard* itemCard = nullptr;
    // Finds the one card that was replaced; it is not the picked card 0, which keeps its coins.
    for (RewardCard* card : cards->rewardCards)
        if (card->item) itemCard = card;
    ASSERT_NE(itemCard, nullptr);
    EXPECT_EQ(itemCard->itemName_Text->text, itemCard->item->Name);
    // A closed advertisement uses up the claim without paying: the lookup still returns its
    // default -1, the button is disabled and the continue controls stay.
    QuaysideMax::headlessAnswer = "closed";
    itemCard->RewardGetIt->onClick.Invoke();
    EXPECT_EQ(Settings::GetInt(ItemsManager::ShopedKey(itemCard->item->ID), -1), -1) << "a closed advertisement pays nothing";
    EXPECT_FALSE(itemCard->RewardGetIt->interactable);
    EXPECT_TRUE(cards->NextContainer->activeSelf()) << "continue is still there";
}

// Every item tile of the reward step pictures its item (the guy wearing it), and a coin card none.
TEST_F(RewardStepTest, ItemTilesPictureTheirItem) {
    auto* cards = Make<CardsRewardHandler>("templates/RewardCards");
    cards->Initialize();
    cards->rewardCards[0]->CardButton->onClick.Invoke();
    Frames(120);
    int pictured = 0;
    for (RewardCard* card : cards->rewardCards) {
        ASSERT_NE(card->itemPicture, nullptr);
        EXPECT_EQ(card->itemPicture->triangleCount() > 0, card->item != nullptr) << card->gameObject->name;
        pictured += card->item != nullptr;
    }
    // Makes sure an item card was among those compared, since the check above would also hold with
    // none.
    EXPECT_EQ(pictured, 1);

    auto* boxes = Make<MysterioBoxesHandler>("templates/MysteryBoxes");
    keys->AddKey(3);
    boxes->Initialize();
    ASSERT_NE(boxes->bestPrize, nullptr);
    ASSERT_NE(boxes->itemPicture, nullptr);
    EXPECT_GT(boxes->itemPicture->triangleCount(), 0);
    for (BoxCard* b : boxes->boxCards) EXPECT_EQ(b->itemPicture->triangleCount() > 0, b->item != nullptr);

    auto* progression = Make<ElementProgression>("templates/ElementProgression");
    progression->Initialization();
    ASSERT_NE(progression->targetItem, nullptr);
    EXPECT_GT(progression->itemPicture->triangleCount(), 0);
}

// A new deal has to undo the flips within a single frame. The first side is the back, at x scale 1
// when up, and the second side is folded to 0.
TEST_F(RewardStepTest, DealingAgainTurnsEveryCardFaceDown) {
    auto* cards = Make<CardsRewardHandler>("templates/RewardCards");
    cards->Initialize();
    cards->rewardCards[1]->CardButton->onClick.Invoke();
    Frames(120);
    cards->Initialize();
    Frames(1);
    for (RewardCard* card : cards->rewardCards) {
        EXPECT_FALSE(card->isFliped);
        EXPECT_TRUE(card->CardButton->interactable);
        EXPECT_FLOAT_EQ(card->FirstSideAnimation->transform->localScale().x, 1.0f) << "the back is up";
        EXPECT_FLOAT_EQ(card->SecondSideAnimation->transform->localScale().x, 0.0f);
    }
}

// [SECTION] mystery boxes

TEST_F(RewardStepTest, BoxesSpendKeysToZeroAndRefillAtMostTwice) {
    auto* boxes = Make<MysterioBoxesHandler>("templates/MysteryBoxes");
    ASSERT_EQ(boxes->boxCards.size(), 9u);
    // Keys come before Initialize, which shows the continue buttons straight away when there are
    // none, as the end of this test checks.
    keys->AddKey(3);
    boxes->Initialize();
    ASSERT_NE(boxes->bestPrize, nullptr);
    int prizeBoxes = 0;
    for (BoxCard* b : boxes->boxCards) prizeBoxes += b->item != nullptr;
    EXPECT_EQ(prizeBoxes, 1);
    EXPECT_FALSE(boxes->ButtonsContainer->activeSelf());
    // Index of the next box to try; opened boxes are skipped. Three rounds of three keys open
    // exactly the nine boxes, so the search does not run past the end.
    int next = 0;
    auto openNext = [&] {
        while (boxes->boxCards[static_cast<size_t>(next)]->opened) ++next;
        boxes->boxCards[static_cast<size_t>(next)]->button->onClick.Invoke();
    };
    // Each round spends the keys from 3 down to 0. After rounds 0 and 1 a refill is offered, first
    // refused and then granted; after round 2 it is hidden.
    for (int round = 0; round < 3; ++round) {
        for (int k = 3; k > 0; --k) {
            EXPECT_EQ(keys->GetCurrentKeyCount(), k);
            openNext();
        }
        EXPECT_EQ(keys->GetCurrentKeyCount(), 0);
        EXPECT_TRUE(boxes->ButtonsContainer->activeSelf()) << "continue once the keys run out";
        EXPECT_EQ(boxes->ReFillKeys->gameObject->activeSelf(), round < 2) << "round " << round;
        for (BoxCard* b : boxes->boxCards) EXPECT_FALSE(b->button->interactable);
        if (round < 2) {
            QuaysideMax::headlessAnswer = "closed";
            boxes->ReFillKeys->onClick.Invoke();
            EXPECT_EQ(keys->GetCurrentKeyCount(), 0) << "a closed advertisement refills nothing";
            EXPECT_TRUE(boxes->ButtonsContainer->activeSelf());
            QuaysideMax::headlessAnswer = "succeeded";
            boxes->ReFillKeys->onClick.Invoke();
            EXPECT_FALSE(boxes->ButtonsContainer->activeSelf());
        }
    }
    EXPECT_EQ(boxes->repeatCount, 2);
    EXPECT_EQ(boxes->UnopenedBoxes(), 0);
    // With the nine boxes open the prize box is among them, wherever it was dealt, so its item
    // must be stored as owned.
    EXPECT_EQ(Settings::GetInt(ItemsManager::ShopedKey(boxes->bestPrize->ID), -1), 1);
    EXPECT_EQ(catalogue->GetSelectionID(boxes->bestPrize->Layer), boxes->bestPrize->ID) << "the prize is worn";
    // A box without a key does nothing.
    boxes->Initialize();
    // Calls Open directly, past the button. Initialize has closed the boxes again, so the false
    // below means that Open refused.
    boxes->boxCards[0]->Open();
    EXPECT_FALSE(boxes->boxCards[0]->opened);
    EXPECT_TRUE(boxes->ButtonsContainer->activeSelf());
}

TEST_F(RewardStepTest, WithNoCandidateEveryBoxHoldsCoins) {
    auto* boxes = Make<MysterioBoxesHandler>("templates/MysteryBoxes");
    UnlockAll(boxes->boxCardItems);
    keys->AddKey(3);
    boxes->Initialize();
    EXPECT_EQ(boxes->bestPrize, nullptr);
    // BestPrize is the widget showing the prize and bestPrize the item itself, so without an item
    // the widget is hidden.
    EXPECT_FALSE(boxes->BestPrize->gameObject->activeSelf());
    for (BoxCard* b : boxes->boxCards) {
        EXPECT_EQ(b->item, nullptr);
        EXPECT_EQ(b->coinsCount_Text->text, std::string("+").append(std::to_string(b->coinsCount)));
    }
    boxes->boxCards[4]->button->onClick.Invoke();
    // The box pays the same amount that its label showed before it was opened.
    EXPECT_EQ(CoinsAwarded(), boxes->boxCards[4]->coinsCount);
}

// [SECTION] element progression

struct ProgressCase {
    // Counted from zero, so the progress is (levelIndex + 1) / unlockLevel.
    int levelIndex;
    int unlockLevel;
    const char* label;
    bool takeItView;
};

class ProgressTest : public RewardStepTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, FiguresOfTheBar) {
    const ProgressCase c = GetParam();
    auto* progression = Make<ElementProgression>("templates/ElementProgression");
    Settings::SetInt("LevelIndex", c.levelIndex);
    progression->Initialization();
    ASSERT_NE(progression->targetItem, nullptr);
    progression->targetItem->unlockLevelIndex = c.unlockLevel;  // the shared record; put back below
    const int authored = 5;
    // The first call finds the target so that its unlock level can be changed; this one computes
    // the bar with the changed value.
    progression->Initialization();
    EXPECT_EQ(progression->progression_text->text, "0%") << "starts from the last progress";
    Frames(150);
    EXPECT_EQ(progression->progression_text->text, c.label);
    EXPECT_EQ(progression->GetSkinContainer->activeSelf(), c.takeItView);
    EXPECT_EQ(progression->MainContainer->activeSelf(), !c.takeItView);
    // The slider stops at 1 while the label goes on: index 11 with unlock level 10 gives 12 / 10,
    // so 120% beside a full bar. The cast keeps the division from being done in integers.
    EXPECT_FLOAT_EQ(progression->FillProgression->value(), std::min(1.0f, float(c.levelIndex + 1) / c.unlockLevel));
    progression->targetItem->unlockLevelIndex = authored;
}

INSTANTIATE_TEST_SUITE_P(Progression, ProgressTest,
                         ::testing::Values(ProgressCase{4, 10, "50%", false}, ProgressCase{11, 10, "120%", true},
                                           ProgressCase{9, 10, "100%", true}));

TEST_F(RewardStepTest, GivingUpMovesOnAndTakingItStoresAndSelects) {
    auto* progression = Make<ElementProgression>("templates/ElementProgression");
    // Index 40 counts as 41 levels, enough to complete the targets used here and open the take-it
    // view.
    Settings::SetInt("LevelIndex", 40);
    progression->Initialization();
    Frames(150);
    Item* first = progression->targetItem;
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(progression->GetSkinContainer->activeSelf());
    progression->LoseIt->onClick.Invoke();
    EXPECT_TRUE(progression->MainContainer->activeSelf());
    EXPECT_TRUE(ItemsManager::IsLosedElement(first->ID));
    EXPECT_EQ(Settings::GetInt(ItemsManager::ShopedKey(first->ID), -1), -1) << "given up, not owned";
    progression->Initialization();
    Frames(150);
    Item* second = progression->targetItem;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "never offered again";
    QuaysideMax::headlessAnswer = "failed";
    progression->GetIt->onClick.Invoke();
    EXPECT_FALSE(progression->GetIt->interactable);
    EXPECT_EQ(progression->targetItem, second) << "a refused advertisement keeps the target";
    // The refusal disabled the button but kept the target, so the block is set up again and the
    // same item is tried once more.
    progression->Initialization();
    Frames(150);
    QuaysideMax::headlessAnswer = "succeeded";
    progression->GetIt->onClick.Invoke();
    EXPECT_EQ(Settings::GetInt(ItemsManager::ShopedKey(second->ID), -1), 1);
    EXPECT_EQ(catalogue->GetSelectionID(second->Layer), second->ID);
    // With every target of the layer completed the block hides.
    for (Item* i : catalogue->getItemsLayer(progression->layerElements)) ItemsManager::AddLosedElement(i->ID);
    // The loop has marked every item of the layer as given up, so no target is left to choose.
    progression->Initialization();
    EXPECT_EQ(progression->targetItem, nullptr);
    EXPECT_FALSE(progression->ProgressionContainer->activeSelf());
}

}  // namespace
}  // namespace burrow::testing
