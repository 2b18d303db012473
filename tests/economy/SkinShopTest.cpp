// The skin shop against a real wallet and store: each case's three states and the moves between
// them, the unlock bar, the random unlock and the coins for an advertisement.
#include <gtest/gtest.h>

#include "economy/CharacterSkinHandler.h"
#include "economy/EconomyTestKit.h"
#include "economy/ItemsManager.h"
#include "economy/ShopCase.h"
#include "economy/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "feedback/TapsHandler.h"

namespace burrow::testing {
namespace {

// Open has to run first in each test: it fills the three pointers below, which the tests and
// CaseNamed use.
class SkinShopTest : public EconomyTest {
protected:
    void Open(int coins, int level = 0) {
        // Level, wallet and catalogue are in place before the shop is created, because what a case
        // shows is derived from all three.
        Settings::SetInt("LevelIndex", level);
        wallet = MakeWallet(coins);
        catalogue = Instantiate(Template::Load("templates/ItemsManager"))->GetComponent<ItemsManager>();
        GameObject* go = Instantiate(Template::Load("templates/SkinShop"));
        go->SetActive(true);
        shop = go->GetComponent<ShopManager>();
        Frames(1);
    }
    ShopCase* CaseNamed(const std::string& name) {
        // Passing true takes in inactive objects as well, so a case can be found whether or not it
        // is showing.
        for (ShopCase* c : shop->gameObject->GetComponentsInChildren<ShopCase>(true))
            if (c->gameObject->name == name) return c;
        ADD_FAILURE() << "no case " << name;
        return nullptr;
    }
    // What the player sees of a case.
    struct Look {
        // The tables fill these by position. {T, F, F, F, F} is a locked case, {F, T, x, F, F} one
        // for sale with x telling whether the coins suffice, and {F, F, F, T, T} one that is owned
        // and selected.
        bool overlay, buyPanel, canBuy, canSelect, mark;
        bool operator==(const Look&) const = default;
    };
    // canBuy asks for the open panel as well as the button, since a button on a closed panel could
    // still report itself interactable though the player cannot reach it.
    static Look LookOf(const ShopCase* c) {
        return {c->case_Unlock->activeSelf(), c->case_ShopPanel->activeSelf(),
                c->case_ShopPanel->activeSelf() && c->case_ShopButton->IsInteractable(),
                c->case_Button->IsInteractable(), c->case_Image_Selected->gameObject->activeSelf()};
    }
    // Raises the click event directly, so the check that a player could press the button has to be
    // made here. A failed ASSERT leaves only Tap; the calling test goes on.
    static void Tap(Button* b) {
        ASSERT_TRUE(b->IsInteractable()) << b->gameObject->name;
        b->onClick.Invoke();
    }

    CoinsManager* wallet = nullptr;
    ItemsManager* catalogue = nullptr;
    ShopManager* shop = nullptr;
};

// Short names that keep the Look tables in columns.
constexpr bool T = true, F = false;

TEST_F(SkinShopTest, FreshShopShowsFreeOwnedForSaleAndLockedCases) {
    Open(0);
    struct Case {
        const char* name;
        Look look;
    };
    const Case cases[] = {
        {"Outfit_Classic", {F, F, F, T, T}},  // free: owned and, with nothing chosen, selected
        {"Hat_None", {F, F, F, T, T}},
        {"Outfit_Sky", {F, T, F, F, F}},      // for sale, but 0 coins
        {"Outfit_Leaf", {T, F, F, F, F}},     // locked until level 8
    };
    for (const Case& c : cases) EXPECT_EQ(LookOf(CaseNamed(c.name)), c.look) << c.name;
    EXPECT_EQ(CaseNamed("Outfit_Leaf")->case_Level_Unlocked->text, "LEVEL 8");
    EXPECT_EQ(CaseNamed("Outfit_Sky")->case_ShopButton_Text->text, "150");
    EXPECT_GT(CaseNamed("Outfit_Sky")->skinImage->triangleCount(), 100) << "the icon is drawn from the item";
    // A random unlock costs 150 coins, as the test that pays for one shows (200 become 50), so an
    // empty wallet keeps its button closed.
    EXPECT_FALSE(shop->UnlockRandom_Button->IsInteractable());
}

TEST_F(SkinShopTest, BuyingSelectsAndReskinsAndReachingTheLevelPutsAnItemOnSale) {
    Open(400);
    GameObject* guy = Instantiate(Template::Load("templates/Guy"));
    auto* skin = guy->GetComponentInChildren<CharacterSkinHandler>(true);
    skin->Initialize();
    ShopCase* sky = CaseNamed("Outfit_Sky");
    ShopCase* classic = CaseNamed("Outfit_Classic");
    EXPECT_EQ(LookOf(sky), (Look{F, T, T, F, F}));

    Tap(sky->case_ShopButton);
    // 400 less the price of 150.
    EXPECT_EQ(wallet->Coins(), 250);
    EXPECT_EQ(LookOf(sky), (Look{F, F, F, T, T}));
    EXPECT_FALSE(classic->case_Image_Selected->gameObject->activeSelf());
    // 52831 is the ID of Outfit_Sky. Buying stores it as bought and unlocked, and also makes it
    // the selection of layer 0, where it has index 1; the guy's ItemsList is checked at that same
    // index.
    EXPECT_EQ(Settings::GetInt("SHOPED_Items52831", -1), 1);
    EXPECT_EQ(Settings::GetInt("LOCKED_Items52831", -1), 0);
    EXPECT_EQ(Settings::GetInt("SELECTED_Item_0", -1), 1);
    EXPECT_TRUE(skin->ItemsList[0].Items[1]->activeSelf()) << "the guy wears what was bought";
    EXPECT_FALSE(skin->ItemsList[0].Items[0]->activeSelf());

    // Every spend refreshes the whole shop: Sailor (250) is still affordable, Gold is not for sale.
    EXPECT_TRUE(CaseNamed("Outfit_Sailor")->case_ShopButton->IsInteractable());
    Tap(CaseNamed("Outfit_Sailor")->case_ShopButton);
    // The remaining 250 pay for Sailor exactly, so a balance equal to the price is enough.
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_FALSE(CaseNamed("Hat_Cap")->case_ShopButton->IsInteractable());
    EXPECT_TRUE(skin->ItemsList[0].Items[2]->activeSelf());

    // Back to an owned item by tapping it.
    Tap(classic->case_Button);
    EXPECT_EQ(Settings::GetInt("SELECTED_Item_0", -1), 0);
    EXPECT_TRUE(skin->ItemsList[0].Items[0]->activeSelf());
    EXPECT_FALSE(CaseNamed("Outfit_Sailor")->case_Image_Selected->gameObject->activeSelf());

    // Reaching level 8 unlocks Leaf for sale; the completed-element list records it.
    ShopCase* leaf = CaseNamed("Outfit_Leaf");
    // Level 4 of the 8 needed gives 4 / 8 = 0.5. The bar moves, but the case stays locked while
    // the ratio is short of 1.
    EXPECT_FLOAT_EQ(leaf->setUnlockPersentage(4), 0.5f);
    EXPECT_EQ(LookOf(leaf), (Look{T, F, F, F, F}));
    Settings::SetInt("LevelIndex", 8);
    // The cases take in the new level through this refresh: 8 of 8 fills the bar, and a full bar
    // lifts the lock and stores that.
    shop->reset();
    EXPECT_FLOAT_EQ(leaf->case_UnlockOver->fillAmount, 1.0f);
    EXPECT_EQ(LookOf(leaf), (Look{F, T, F, F, F})) << "for sale: select stays closed until bought";
    EXPECT_EQ(Settings::GetInt("LOCKED_Items27516", -1), 0);
    EXPECT_TRUE(ItemsManager::IsLosedElement(27516));
}

TEST_F(SkinShopTest, UnlockBarRatio) {
    Open(0);
    ShopCase* c = CaseNamed("Outfit_Gold");  // unlocks at 50
    struct Row {
        int unlockAt, level;
        float ratio;
    };
    // The ratio is level / unlockAt, capped at 1: 25 / 50 = 0.5, while 80 / 50 gives 1. An
    // unlockAt of 0 counts as reached at any level listed here, which also keeps a division by
    // zero out.
    const Row rows[] = {{50, 0, 0.0f}, {50, 25, 0.5f}, {50, 80, 1.0f}, {0, 0, 1.0f}, {0, 3, 1.0f}};
    const int authored = c->item->unlockLevelIndex;
    // The loop uses EXPECT only, so a failing row cannot skip the line that puts the authored
    // level back.
    for (const Row& r : rows) {
        c->item->unlockLevelIndex = r.unlockAt;
        EXPECT_FLOAT_EQ(c->setUnlockPersentage(r.level), r.ratio) << r.unlockAt << " at " << r.level;
    }
    c->item->unlockLevelIndex = authored;  // the item is shared with the rest of the run
}

TEST_F(SkinShopTest, RandomUnlockOpensOneLockedItemOnItsPage) {
    Open(200);
    Tap(shop->UnlockRandom_Button);
    EXPECT_EQ(wallet->Coins(), 50);
    int unlocked = 0;
    int page = -1;
    // item->Locked is the authored flag and stays true after an unlock; the current state is the
    // stored key, where 0 means opened and -1 never stored. Both are needed to count what this tap
    // opened.
    for (ShopCase* c : shop->casesShop)
        if (c->item->Locked && Settings::GetInt(ItemsManager::LockedKey(c->item->ID), -1) == 0) {
            ++unlocked;
            // A case's parent is its page, so the parent's sibling index is the page number the
            // scroll view should have moved to.
            page = c->transform->parent()->GetSiblingIndex();
            // The unlock puts the item on sale without buying it. With 50 coins left, its buy
            // button remains closed.
            EXPECT_EQ(LookOf(c), (Look{F, T, F, F, F})) << c->gameObject->name << " is for sale now";
        }
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(shop->scrollSnap->currentPage(), page);
    EXPECT_FALSE(shop->UnlockRandom_Button->IsInteractable()) << "50 coins do not pay for another";
}

TEST_F(SkinShopTest, RandomUnlockWithNoCandidateSpendsAndUnlocksNothing) {
    Open(300);
    // With every case opened beforehand, the random pick has nothing to choose from, and
    // UnlockRandom reports that by returning false.
    for (ShopCase* c : shop->casesShop) c->Unlocked();
    shop->reset();
    Settings::Use(nullptr);  // the same store; written keys are compared below
    const int page = shop->scrollSnap->currentPage();
    std::vector<int> before;
    // One stored lock flag for each case, in casesShop order, so the two vectors can be compared
    // as a whole and a change to any case shows.
    for (ShopCase* c : shop->casesShop) before.push_back(Settings::GetInt(ItemsManager::LockedKey(c->item->ID), -1));
    EXPECT_FALSE(shop->UnlockRandom());
    Tap(shop->UnlockRandom_Button);
    EXPECT_EQ(wallet->Coins(), 150);
    std::vector<int> after;
    for (ShopCase* c : shop->casesShop) after.push_back(Settings::GetInt(ItemsManager::LockedKey(c->item->ID), -1));
    EXPECT_EQ(after, before);
    EXPECT_EQ(shop->scrollSnap->currentPage(), page);
}

TEST_F(SkinShopTest, AdvertisementButtonGrantsItsCoinsThroughTheShower) {
    Open(10);
    Tap(shop->getGemsAds_Button);
    // The coins are credited as they land, so the balance is read after the last one: 10 + 150 =
    // 160.
    LandAll();
    EXPECT_EQ(wallet->Coins(), 160);
    auto awards = trace.Events("coins");
    // The award is traced once as a whole, not once for each coin; "direct" is false because it
    // went through the shower.
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0]["amount"], 150);
    EXPECT_EQ(awards[0]["direct"], false);
}

TEST_F(SkinShopTest, TabsPageTheViewAndThePageLightsItsTab) {
    Open(0);
    ASSERT_EQ(shop->tabButtons.size(), 2u);
    Tap(shop->tabButtons[1]);
    // Gives the scroll time to settle on the new page before its number is read.
    Frames(60);
    EXPECT_EQ(shop->scrollSnap->currentPage(), 1);
    // frontTaps[i] is the lit face of tab i and backTaps[i] its unlit one. The new tab must light
    // up and the old one must go back to unlit.
    EXPECT_TRUE(shop->taps->frontTaps[1]->activeSelf());
    EXPECT_FALSE(shop->taps->frontTaps[0]->activeSelf());
    EXPECT_TRUE(shop->taps->backTaps[0]->activeSelf());
}

}  // namespace
}  // namespace burrow::testing
