/*
 * Checks how an upgrade line sells its levels one after another and remembers them. A line keeps
 * two indices, the last level bought and the next one for sale, and stores both under keys that
 * end in its ID. The wallet's balance decides whether the next level is paid with coins or with an
 * advertisement; a purchase moves both indices on, raises onUpgraded and redraws the labels. Lines
 * are found by ID through the manager's static instance, which the helpers create on first use.
 */
#include <filesystem>

#include "EconomyTestKit.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AdOverlay.h"
#include "services/QuaysideMax.h"

namespace burrow::testing {
namespace {

class UpgradesShopTest : public EconomyTest {
protected:
    // The block's "Guys" card (line 100) with the given levels, refreshed.
    UpgradesShop* Line(std::vector<UpgradeItem> levels, UpgradeItem defaultItem = {0, 0}) {
        // The block is built only if the test has none yet, so a second call changes the same card
        // instead of making another.
        if (!UpgradesShopManager::Instance) MakeUpgradeBlock();
        UpgradesShop* line = UpgradesShopManager::Instance->GetUpgradesShop(100);
        line->UpgradeItems = std::move(levels);
        line->defaultItem = defaultItem;
        // The levels were replaced from outside, so without this the labels and the payment panel
        // would still show the shipped ones.
        line->UpdateVisual();
        return line;
    }
    static std::string Labels(UpgradesShop* s) {
        return s->LevelText->text + " | " + s->costText->text + " | " + s->BallsCountText->text;
    }
    static std::string Payment(UpgradesShop* s) {
        // Looks at both panels, so showing the two together, or neither, gives a text that no test
        // expects.
        return s->CoinsPaid->activeSelf() && !s->AdsPaid->activeSelf()   ? "coins"
               : !s->CoinsPaid->activeSelf() && s->AdsPaid->activeSelf() ? "ads"
                                                                         : "both or neither";
    }

    // gtest builds a new fixture for each test, so this starts empty.
    std::vector<UpgradeItem> bought;
    void Listen(UpgradesShop* s) {
        s->onUpgraded.Add(this, [this](UpgradeItem i) { bought.push_back(i); });
    }
};

TEST_F(UpgradesShopTest, TheShippedLinesAreRegisteredWithRisingPrices) {
    UpgradesShopManager* shops = MakeUpgradeBlock();
    EXPECT_EQ(UpgradesShopManager::Instance, shops);
    for (int id : {100, 200, 300}) {
        UpgradesShop* line = shops->GetUpgradesShop(id);
        // ASSERT, because the line is dereferenced right after.
        ASSERT_NE(line, nullptr) << id;
        EXPECT_EQ(line->ID, id);
        ASSERT_GE(line->UpgradeItems.size(), 2u) << id;
        // Starts at 1 so that each level has one before it to compare with; both price and gain
        // must rise strictly.
        for (size_t i = 1; i < line->UpgradeItems.size(); ++i) {
            EXPECT_GT(line->UpgradeItems[i].cost, line->UpgradeItems[i - 1].cost) << id << " level " << i;
            EXPECT_GT(line->UpgradeItems[i].Count, line->UpgradeItems[i - 1].Count) << id << " level " << i;
        }
    }
    EXPECT_GT(shops->GetUpgradesShop(300)->UpgradeItems[0].Count, 1)
        << "the first multiplier level multiplies";
    EXPECT_EQ(shops->GetUpgradesShop(300)->FormatGain(2), "x2");
    // An unknown ID gives null; callers have to check for it.
    EXPECT_EQ(shops->GetUpgradesShop(401), nullptr);
}

TEST_F(UpgradesShopTest, AFreshLineThatTheWalletCannotPayOffersAnAdvertisement) {
    MakeWallet(80);
    UpgradesShop* line = Line({{100, 5}, {250, 10}});
    // The label shows the level on offer, counted from 1, with its price and its gain.
    EXPECT_EQ(Labels(line), "Level 1 | 100 | +5");
    EXPECT_EQ(Payment(line), "ads");
    // The button stays open because an advertisement can pay. isCurrentBallItemCanBuyIt is false
    // all the same, since it answers for coins alone.
    EXPECT_TRUE(line->Buy_Button->interactable);
    EXPECT_EQ(line->getShopedItem(), nullptr);
    EXPECT_FALSE(line->isCurrentBallItemCanBuyIt());
}

TEST_F(UpgradesShopTest, CoinsThenAnAdvertisementBuyTheWholeLine) {
    CoinsManager* wallet = MakeWallet(300);
    UpgradesShop* line = Line({{100, 5}, {250, 10}});
    Listen(line);
    EXPECT_EQ(Payment(line), "coins");

    line->Buy_Button->onClick.Invoke();
    EXPECT_EQ(wallet->Coins(), 200);
    // After one purchase the bought index is 0 and the next for sale is 1. The default -99 is no
    // real index, so a missing key would show.
    EXPECT_EQ(Settings::GetInt("ShopedItemIndex100", -99), 0);
    EXPECT_EQ(Settings::GetInt("CurrentItemIndex100", -99), 1);
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].Count, 5);
    EXPECT_EQ(Labels(line), "Level 2 | 250 | +10");
    EXPECT_EQ(Payment(line), "ads") << "200 coins do not pay 250";
    EXPECT_EQ(line->getShopedItem()->Count, 5);

    QuaysideMax::simulateInWindow = false;  // answers "succeeded" at once
    line->Buy_Button->onClick.Invoke();
    EXPECT_EQ(wallet->Coins(), 200) << "the advertisement paid";
    ASSERT_EQ(bought.size(), 2u);
    EXPECT_EQ(bought[1].Count, 10);
    EXPECT_EQ(Settings::GetInt("ShopedItemIndex100", -99), 1);
    // Two levels have indices 0 and 1, so 2 is one past the end and marks the line as complete.
    EXPECT_EQ(Settings::GetInt("CurrentItemIndex100", -99), 2);
    // A complete line has no price to show: "Limited" takes its place in its own font size, and
    // the gain stays at that of the last level bought.
    EXPECT_EQ(Labels(line), "Level 3 | Limited | +10");
    EXPECT_FLOAT_EQ(line->costText->fontSize, line->limitedFontSize);
    EXPECT_EQ(Payment(line), "coins");
    EXPECT_FALSE(line->Buy_Button->interactable);
    EXPECT_EQ(line->getCurrentItem(), nullptr);
    // Buying past the end returns null and takes nothing, as the unchanged 200 coins below
    // confirm.
    EXPECT_EQ(line->BuyCurrentItem(), nullptr);
    EXPECT_EQ(wallet->Coins(), 200);
}

TEST_F(UpgradesShopTest, ARefusedAdvertisementGrantsNothing) {
    MakeWallet(0);
    UpgradesShop* line = Line({{100, 5}});
    Listen(line);
    // Another advertisement is on screen, so this one is "not_ready".
    world.CreateObject("Ad")->AddComponent<AdOverlay>();
    QuaysideMax::simulateInWindow = true;
    line->UpgradeItem_Button();
    // A static switch, so it is put back before the checks and does not carry over into later
    // tests.
    QuaysideMax::simulateInWindow = false;
    EXPECT_TRUE(bought.empty());
    EXPECT_EQ(line->currentIndex, 0);
    // Asks for the key itself: a refused purchase must not store even an unchanged index.
    EXPECT_FALSE(Settings::HasKey("CurrentItemIndex100"));
    EXPECT_EQ(Labels(line), "Level 1 | 100 | +5");
}

// The Part's own sizes: the price label shrinks for the longer word.
TEST_F(UpgradesShopTest, ACompleteLineWithNothingBoughtShowsItsDefaultGain) {
    GameObject* go = world.CreateObject("Line");
    // Batching holds the line back until its ID, labels and default are set; EndBatch then starts
    // it, and it takes 40 as its original font size.
    world.BeginBatch();
    auto* line = go->AddComponent<UpgradesShop>();
    line->ID = 7;
    line->defaultItem = {0, 12};
    auto* price = world.CreateObject("Price", go->transform())->AddComponent<Text>();
    price->fontSize = 40.0f;
    line->costText = price;
    line->BallsCountText = world.CreateObject("Gain", go->transform())->AddComponent<Text>();
    line->LevelText = world.CreateObject("Level", go->transform())->AddComponent<Text>();
    world.EndBatch(go);
    // UpgradeItems is empty, so index 0 is already past the end. The line is complete at Level 1,
    // and with nothing bought its gain comes from defaultItem.
    EXPECT_EQ(Labels(line), "Level 1 | Limited | +12");
    EXPECT_FLOAT_EQ(price->fontSize, 10.9f);
    EXPECT_FLOAT_EQ(line->orgFontSize, 40.0f);
}

TEST_F(UpgradesShopTest, LandingCoinsSwitchAnOpenCardToCoinPayment) {
    CoinsManager* wallet = MakeWallet(80);
    UpgradesShop* line = Line({{100, 5}});
    EXPECT_EQ(Payment(line), "ads");
    wallet->AddCoins(Vector3(0.0f), 20, true);
    LandAll();
    // Exactly the price of the level, so a balance equal to the cost switches the card to coins.
    EXPECT_EQ(wallet->Coins(), 100);
    EXPECT_EQ(Payment(line), "coins");
    line->gameObject->SetActive(false);
    wallet->RemoveCoins(50);
    EXPECT_EQ(Payment(line), "coins") << "a hidden card does not follow the wallet";
    line->gameObject->SetActive(true);
    EXPECT_EQ(Payment(line), "ads") << "and catches up when shown";
}

TEST_F(UpgradesShopTest, TheGainFormatReplacesEveryPlaceholder) {
    UpgradesShop* line = Line({});
    // "{0}/{0}" catches a replacement that stops after the first match, which would give "15/{0}".
    // "max" has no placeholder and must come through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"+{0}", "+15"}, {"x{0}", "x15"}, {"{0} guys", "15 guys"}, {"{0}/{0}", "15/15"}, {"max", "max"}};
    for (auto [format, shown] : cases) {
        line->argument = format;
        EXPECT_EQ(line->FormatGain(15), shown) << format;
    }
}

TEST_F(UpgradesShopTest, StoredIndicesSurviveARestart) {
    // The process ID in the name keeps test runs at the same time from sharing one file.
    const std::string file =
        std::filesystem::temp_directory_path() / ("burrow-upgrades-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    {
        std::string message;
        auto store = SettingsStore::Open(file, message);
        // A store held in memory would vanish at the end of this block, and the restart below
        // would prove nothing.
        ASSERT_FALSE(store->IsInMemory()) << message;
        Settings::Use(store.get());
        MakeWallet(10000);
        MakeUpgradeBlock();
        UpgradesShop* line = UpgradesShopManager::Instance->GetUpgradesShop(200);
        line->UpgradeItem_Button();
        line->UpgradeItem_Button();
        EXPECT_EQ(line->LevelText->text, "Level 3");
        // The order matters: the world goes while its store is still in use, and Settings lets go
        // of the pointer before the store is freed at the end of the block.
        world.Clear();
        Settings::Use(nullptr);
    }
    {
        std::string message;
        auto store = SettingsStore::Open(file, message);
        Settings::Use(store.get());
        CoinsManager* wallet = MakeWallet(0);
        // MakeWallet stored 0 over the balance; the lines keep their own keys.
        UpgradesShopManager* shops = MakeUpgradeBlock();
        UpgradesShop* line = shops->GetUpgradesShop(200);
        // Two purchases before the restart: the last bought is index 1, the next for sale index 2.
        EXPECT_EQ(line->currentIndex, 2);
        EXPECT_EQ(line->shopedItemIndex, 1);
        EXPECT_EQ(line->LevelText->text, "Level 3");
        EXPECT_EQ(line->getShopedItem()->Count, line->UpgradeItems[1].Count);
        EXPECT_EQ(shops->GetUpgradesShop(100)->LevelText->text, "Level 1");
        (void)wallet;
        world.Clear();
        Settings::Use(nullptr);
    }
    std::filesystem::remove(file);
    // The names SQLite gives the side files of a write-ahead log. remove returns false for a
    // missing file, so it does not matter whether they exist.
    std::filesystem::remove(file + "-wal");
    std::filesystem::remove(file + "-shm");
}

TEST_F(UpgradesShopTest, ADestroyedLineLeavesNoReaderDangling) {
    UpgradesShopManager* shops = MakeUpgradeBlock();
    CoinsManager* wallet = MakeWallet(0);
    Frames(1);
    UpgradesShop* line = shops->GetUpgradesShop(300);
    ASSERT_EQ(wallet->coinsMultUpgradeItem, line);
    world.DestroyImmediate(line->gameObject);
    // Both the manager's table and the wallet's pointer have to forget the line when it is
    // destroyed.
    EXPECT_EQ(shops->GetUpgradesShop(300), nullptr);
    EXPECT_EQ(wallet->coinsMultUpgradeItem, nullptr);
    wallet->gameObject->SetActive(false);  // unsubscribing touches no freed line
}

}  // namespace
}  // namespace burrow::testing
