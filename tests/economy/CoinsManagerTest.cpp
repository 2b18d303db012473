/*
 * Plays awards, spends and upgrades against a coin wallet and checks its balance, stored value,
 * level total and flying coins. An award goes to LevelCoins at once, is split by TierOf into coins
 * of 1, 10, 100 or 1000, and takes what it can from a shared pool. The balance grows only as those
 * coins land, so it can end up below the level total. Instant credits and spends change the
 * balance without any flight. Tests therefore run frames or LandAll before reading a balance, and
 * read old trace events away before counting new ones.
 */
#include <cmath>
#include <limits>
#include <string>

#include "EconomyTestKit.h"
#include "engine/math/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace burrow::testing {
namespace {

// One award with the coin count and coin value expected for it; the value is ignored when the
// count is 0.
struct TierCase {
    int amount, count, value;
};

TEST(CoinTiersTest, EachAwardIsShownWithFewCoinsOfItsTier) {
    // The rows sit on both sides of each tier limit: 200 is still 200 coins of 1, while 201
    // becomes 20 coins of 10 and loses the remainder of 1. The last row wants 1999 coins, so
    // TierOf itself does not cap the count at the pool's size.
    const TierCase cases[] = {
        {0, 0, 1},         {-5, 0, 1},        {1, 1, 1},           {200, 200, 1},
        {201, 20, 10},     {255, 25, 10},     {2000, 200, 10},     {2001, 20, 100},
        {20000, 200, 100}, {20001, 20, 1000}, {200000, 200, 1000}, {1999999, 1999, 1000},
    };
    for (const TierCase& c : cases) {
        CoinsManager::CoinTier t = CoinsManager::TierOf(c.amount);
        EXPECT_EQ(t.count, c.count) << "award " << c.amount;
        if (c.count > 0) {
            EXPECT_EQ(t.value, c.value) << "award " << c.amount;
        }
    }
}

class CoinsManagerTest : public EconomyTest {};

TEST_F(CoinsManagerTest, StartsFromTheStoredBalanceAndTracesIt) {
    CoinsManager* w = MakeWallet(320);
    EXPECT_EQ(CoinsManager::Instance, w);
    EXPECT_EQ(w->Coins(), 320);
    EXPECT_EQ(w->t_coinsText->text, "320");
    EXPECT_EQ(w->coinsInQueue(), CoinsManager::CoinsPoolSize);
    auto lines = trace.Events("balance");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["value"], 320);
}

// The remainder of a tier never reaches the balance; the level's coins keep the whole award.
TEST_F(CoinsManagerTest, AnAwardCreditsEachCoinAsItLands) {
    CoinsManager* w = MakeWallet(40);
    int raised = 0;
    // The handler holds a reference to the local counter, so it has to be removed before the test
    // returns.
    w->onCoinsUpdated.Add(this, [&] { ++raised; });
    // 255 is in the tier of tens: 255 / 10 gives 25 coins worth 250, so the balance goes from 40
    // to 290 and the odd 5 shows up only in LevelCoins.
    w->AddCoins(Vector3(500, 900, 0), 255, false);
    EXPECT_EQ(w->LevelCoins, 255);
    EXPECT_EQ(w->coinsFlying(), 25);
    EXPECT_EQ(w->Coins(), 40) << "nothing is credited before the coins land";
    Frames(30);
    EXPECT_EQ(w->Coins(), 40) << "the jump lasts at least a second";
    LandAll();
    EXPECT_EQ(w->coinsFlying(), 0);
    EXPECT_EQ(w->coinsInQueue(), CoinsManager::CoinsPoolSize);
    EXPECT_EQ(w->Coins(), 40 + 250);
    EXPECT_EQ(Settings::GetInt("Coins"), 290);
    EXPECT_EQ(w->t_coinsText->text, "290");
    EXPECT_EQ(raised, 25);
    w->onCoinsUpdated.RemoveAll(this);
}

// A shower stores the balance when its last coin lands and about once a second before, never once
// per coin; a wallet going away stores what landed since.
TEST_F(CoinsManagerTest, AShowerStoresTheBalanceOnceASecondAndWhenItEnds) {
    CoinsManager* w = MakeWallet(40);
    std::vector<std::pair<float, int>> writes;
    // The hook sees writes of every key, so it keeps just the balance, with the unscaled time of
    // the write. It refers to the local list and must be cleared before that list goes away.
    Settings::Store().onWrite = [&](const std::string& key, const std::string& json) {
        if (key == "Coins") writes.push_back({Time::unscaledTime, std::stoi(json)});
    };
    w->AddCoins(Vector3(500, 900, 0), 255, false);
    LandAll();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().second, 290) << "the last landing stores the whole shower";
    // 25 coins land over the flights' spread of about a second, so a write or two, not 25.
    EXPECT_LE(writes.size(), 3u);
    // The last write is left out of the spacing check, because the end of the shower stores at
    // once, however recent the write before it. With three writes only the gap between the first
    // two is checked.
    for (size_t i = 1; i + 1 < writes.size(); ++i)
        EXPECT_GE(writes[i].first - writes[i - 1].first, 0.99f) << "write " << i;

    writes.clear();
    // 30 is in the lowest tier, so 30 separate coins of 1 land one by one and some frame finds the
    // balance ahead of the last write.
    w->AddCoins(Vector3(500, 900, 0), 30, false);
    // Until a coin has landed since the last write.
    int frames = 0;
    while ((writes.empty() || w->Coins() == writes.back().second) && frames++ < 600) Frames(1);
    // The wait gives up after 600 frames, so both conditions are asserted here; back() on an empty
    // list would be undefined.
    ASSERT_FALSE(writes.empty());
    ASSERT_GT(w->Coins(), writes.back().second);
    // Read before disabling, so the stored value is compared with what had landed by then.
    const int landed = w->Coins();
    w->gameObject->SetActive(false);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().second, landed) << "disabled with coins landed but not stored";
    Settings::Store().onWrite = nullptr;
}

TEST_F(CoinsManagerTest, TraceLinesOfAnAwardAndItsLandings) {
    CoinsManager* w = MakeWallet(0);
    // Reading the events uses them up, which keeps the start line out of the count of 30 below.
    trace.Events("balance");  // the start line
    w->Multiplie = 2;
    // 150 doubled is 300, which is past the limit of 200 and so flies as 30 coins of 10.
    w->AddCoins(Vector3(0.0f), 150, false);
    auto coins = trace.Events("coins");
    ASSERT_EQ(coins.size(), 1u);
    std::vector<std::string> keys;
    // The keys come out in the order they are stored, so the comparison fixes the order of the
    // fields as well as their names.
    for (auto it = coins[0].begin(); it != coins[0].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "event", "amount", "direct", "level_coins"}));
    EXPECT_EQ(coins[0]["amount"], 300);
    EXPECT_EQ(coins[0]["direct"], false);
    EXPECT_EQ(coins[0]["level_coins"], 300);
    LandAll();
    auto balance = trace.Events("balance");
    ASSERT_EQ(balance.size(), 30u) << "one line per landing coin (30 of 10)";
    EXPECT_EQ(balance.back()["value"], 300);
}

// An award under a multiplier of 3, with the level total, the coins in flight and the final
// balance it should give. No row leaves a tier remainder, so the total and the balance agree.
struct MultiplierCase {
    int amount;
    bool direct;
    int levelCoins, flying, credited;
};

TEST_F(CoinsManagerTest, TheMultiplierAppliesUnlessTheAwardIsDirect) {
    const MultiplierCase cases[] = {
        {50, false, 150, 150, 150},  // 150 is in the lowest tier: 150 coins of 1
        {70, false, 210, 21, 210},   // 210: 21 coins of 10
        {50, true, 50, 50, 50},      // 50 coins of 1
        {0, false, 0, 0, 0},
    };
    for (const MultiplierCase& c : cases) {
        CoinsManager* w = MakeWallet(0);
        w->Multiplie = 3;
        w->AddCoins(Vector3(0.0f), c.amount, c.direct);
        EXPECT_EQ(w->LevelCoins, c.levelCoins) << c.amount << (c.direct ? " direct" : "");
        EXPECT_EQ(w->coinsFlying(), c.flying) << c.amount << (c.direct ? " direct" : "");
        LandAll();
        EXPECT_EQ(w->Coins(), c.credited) << c.amount << (c.direct ? " direct" : "");
        // Destroys this row's wallet before the next row makes its own; w must not be used after
        // this.
        world.Clear();
    }
}

TEST_F(CoinsManagerTest, CoinsThatFindThePoolEmptyAreSkippedAndNeverCredited) {
    CoinsManager* w = MakeWallet(0);
    w->AddCoins(Vector3(0.0f), 100, false);
    w->AddCoins(Vector3(0.0f), 100, false);
    EXPECT_EQ(w->coinsInQueue(), 0);
    w->AddCoins(Vector3(0.0f), 150, false);  // 150 coins of 1 wanted, none left
    EXPECT_EQ(w->coinsFlying(), 200);
    // The level total takes 100 + 100 + 150 in full, although the last award puts no coin in the
    // air.
    EXPECT_EQ(w->LevelCoins, 350);
    LandAll();
    EXPECT_EQ(w->Coins(), 200);
    EXPECT_EQ(w->coinsInQueue(), CoinsManager::CoinsPoolSize);
}

// An award larger than what is left in the pool is shown in part, not dropped whole.
TEST_F(CoinsManagerTest, ASecondAwardWhileCoinsFlyShowsOnlyWhatThePoolHolds) {
    CoinsManager* w = MakeWallet(0);
    w->AddCoins(Vector3(0.0f), 100, false);  // 100 of the 200 coins in flight
    w->AddCoins(Vector3(0.0f), 150, false);  // 100 fly, 50 are skipped
    EXPECT_EQ(w->coinsFlying(), 200);
    LandAll();
    EXPECT_EQ(w->Coins(), 200);
    EXPECT_EQ(w->LevelCoins, 250);
}

TEST_F(CoinsManagerTest, AnUncheckedSpendLeavesANegativeBalanceStored) {
    CoinsManager* w = MakeWallet(20);
    int raised = 0;
    w->onCoinsUpdated.Add(this, [&] { ++raised; });
    // RemoveCoins does not compare the cost with the balance: 20 - 30 is stored as -10. A caller
    // that must not overdraw has to check first.
    w->RemoveCoins(30);
    EXPECT_EQ(w->Coins(), -10);
    EXPECT_EQ(Settings::GetInt("Coins"), -10);
    EXPECT_EQ(w->t_coinsText->text, "-10");
    EXPECT_EQ(raised, 1);
    w->onCoinsUpdated.RemoveAll(this);
}

TEST_F(CoinsManagerTest, AnInstantCreditAppliesTheMultiplierWithoutCoinsOrEvent) {
    CoinsManager* w = MakeWallet(10);
    w->Multiplie = 2;
    int raised = 0;
    w->onCoinsUpdated.Add(this, [&] { ++raised; });
    // This overload takes no start point and credits at once: 35 x 2 = 70 on top of 10 gives 80.
    // Unlike a landing or a spend, it does not raise onCoinsUpdated.
    w->AddCoins(35);
    EXPECT_EQ(w->Coins(), 80);
    EXPECT_EQ(w->LevelCoins, 70);
    EXPECT_EQ(Settings::GetInt("Coins"), 80);
    EXPECT_EQ(w->t_coinsText->text, "80");
    EXPECT_EQ(w->coinsFlying(), 0);
    EXPECT_EQ(raised, 0);
    w->Reset();
    EXPECT_EQ(w->LevelCoins, 0);
    w->onCoinsUpdated.RemoveAll(this);
}

constexpr int kMax = std::numeric_limits<int>::max();

// A balance at the top of the int range takes awards, instant credits and level coins without
// wrapping round to a negative number.
TEST_F(CoinsManagerTest, ABalanceAtTheIntMaximumStaysThereAsCoinsLand) {
    CoinsManager* w = MakeWallet(kMax - 5);
    // Fifty coins of 1 land on a balance with room for five, so the sixth and later landings must
    // hold at the maximum.
    w->AddCoins(Vector3(0.0f), 50, false);
    LandAll();
    EXPECT_EQ(w->Coins(), kMax);
    EXPECT_EQ(Settings::GetInt("Coins"), kMax);
    EXPECT_EQ(w->t_coinsText->text, "2147483647");
    // A sum that wrapped round would appear as a negative line, even if the final balance looked
    // right.
    for (const auto& line : trace.Events("balance")) EXPECT_GT(line["value"].get<long long>(), 0);
    w->AddCoins(7);
    EXPECT_EQ(w->Coins(), kMax);
    EXPECT_EQ(Settings::GetInt("Coins"), kMax);
    w->RemoveCoins(100);
    EXPECT_EQ(w->Coins(), kMax - 100) << "spending from the maximum still works";
}

// The level total and multiplier before an award, and the level total expected after it.
struct SaturationCase {
    int levelCoins, amount, multiplie;
    bool direct;
    int expectLevelCoins;
};

TEST_F(CoinsManagerTest, AwardsAndTheLevelsCoinsSaturateAndAreNeverNegative) {
    // In the second row kMax / 2 + 1 is 1073741824, and three times that is 3221225472, past the
    // int maximum of 2147483647. The product itself has to be clamped, not just the sum that
    // follows.
    const SaturationCase cases[] = {
        {kMax - 10, 50, 1, false, kMax},       // the level's coins at the top
        {0, kMax / 2 + 1, 3, false, kMax},     // the multiplier's product
        {0, kMax, 3, true, kMax},              // direct: no multiplier, still the maximum
        {100, -40, 1, false, 100},             // a negative award adds nothing
        {100, 40, -2, false, 100},             // nor does a negative multiplier
    };
    for (const SaturationCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " x" + std::to_string(c.multiplie));
        CoinsManager* w = MakeWallet(0);
        w->LevelCoins = c.levelCoins;
        w->Multiplie = c.multiplie;
        w->AddCoins(Vector3(0.0f), c.amount, c.direct);
        EXPECT_EQ(w->LevelCoins, c.expectLevelCoins);
        auto coins = trace.Events("coins");
        // An award clamped to nothing still writes its trace line, with an amount that is not
        // negative.
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_GE(coins[0]["amount"].get<long long>(), 0);
        LandAll();
        EXPECT_GE(w->Coins(), 0);
        // The flying award has already changed the total, so the row's starting value is put back.
        // The instant credit has no direct flag and does multiply, but kMax x 3 saturates to the
        // same result.
        w->LevelCoins = c.levelCoins;
        w->AddCoins(c.amount);  // the instant credit saturates the same way
        EXPECT_EQ(w->LevelCoins, c.expectLevelCoins);
        EXPECT_GE(w->Coins(), 0);
        world.Clear();
        // Reads away anything the instant credit traced, so the next row again finds exactly one
        // line.
        trace.Events("coins");
    }
}

// The largest award shows the pool's 200 coins of 1000 and credits just those.
TEST_F(CoinsManagerTest, TheLargestAwardFliesThePoolAndCreditsWhatFlew) {
    CoinsManager* w = MakeWallet(0);
    // 2147483647 / 1000 asks for 2147483 coins; only 200 can fly, so 200000 is credited.
    w->AddCoins(Vector3(0.0f), kMax, true);
    EXPECT_EQ(w->coinsFlying(), CoinsManager::CoinsPoolSize);
    LandAll();
    EXPECT_EQ(w->Coins(), CoinsManager::CoinsPoolSize * 1000);
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so AwardOf has to settle
// those cases before the cast. Fractions are cut off, not rounded: 139.99 gives 139. AddSaturated
// clamps at both ends of the range.
TEST(CoinArithmeticTest, FloatingAwardsAreTruncatedIntoTheIntRange) {
    const struct {
        double value;
        int coins;
    } cases[] = {
        {120.0, 120},
        {139.99, 139},
        {0.5, 0},
        {-3.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e12, kMax},
        {std::numeric_limits<double>::infinity(), kMax},
        {2147483647.0, kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(CoinsManager::AwardOf(c.value), c.coins) << c.value;
    EXPECT_EQ(CoinsManager::AddSaturated(kMax, 1), kMax);
    EXPECT_EQ(CoinsManager::AddSaturated(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
    EXPECT_EQ(CoinsManager::AddSaturated(-20, 10), -10) << "an overdrawn balance still counts up";
}

TEST_F(CoinsManagerTest, TheBurstWaitsForTheAuthoredDelay) {
    CoinsManager* w = MakeWallet(0);
    w->v_startAnimDelay = 0.5f;
    w->AddCoins(Vector3(0.0f), 10, false);
    // The delay holds back only the coins; the level total is raised straight away. The 20 frames
    // fall short of the half second and the 35 in all go past it.
    EXPECT_EQ(w->LevelCoins, 10);
    Frames(20);
    EXPECT_EQ(w->coinsFlying(), 0);
    Frames(15);
    EXPECT_EQ(w->coinsFlying(), 10);
}

// The multiplier is the bought level of line 300, and follows its purchases.
TEST_F(CoinsManagerTest, TheMultiplierComesFromTheCoinUpgradeLine) {
    Settings::SetInt("ShopedItemIndex300", 1);
    Settings::SetInt("CurrentItemIndex300", 2);
    UpgradesShopManager* shops = MakeUpgradeBlock();
    CoinsManager* w = MakeWallet(100000);
    UpgradesShop* line = shops->GetUpgradesShop(300);
    ASSERT_NE(line, nullptr);
    Frames(1);
    EXPECT_EQ(w->coinsMultUpgradeItem, line);
    // A stored index of 2 corresponds to UpgradeItems[1], one place lower, and buying once moves
    // the multiplier to UpgradeItems[2].
    EXPECT_EQ(w->Multiplie, line->UpgradeItems[1].Count);
    line->UpgradeItem_Button();
    EXPECT_EQ(w->Multiplie, line->UpgradeItems[2].Count);
    w->gameObject->SetActive(false);
    // Raising the event by hand with a count of 9 tells a listening wallet from a deaf one, and
    // shows that the multiplier comes from the event's item.
    line->onUpgraded.Invoke(UpgradeItem{0, 9});
    EXPECT_EQ(w->Multiplie, line->UpgradeItems[2].Count) << "a disabled wallet does not listen";
    w->gameObject->SetActive(true);
    line->onUpgraded.Invoke(UpgradeItem{0, 9});
    EXPECT_EQ(w->Multiplie, 9);
}

TEST_F(CoinsManagerTest, WithoutACoinLineTheMultiplierStaysOne) {
    CoinsManager* w = MakeWallet(0);
    w->coinsMultUpgradeItemID = 301;
    MakeUpgradeBlock();
    Frames(1);
    EXPECT_EQ(w->coinsMultUpgradeItem, nullptr);
    EXPECT_EQ(w->Multiplie, 1);
}

// Draws per coin, in order: r, d1, s1, s2, jump height, number of jumps.
TEST_F(CoinsManagerTest, ACoinsRandomDrawsShapeItsJump) {
    CoinsManager* w = MakeWallet(0);
    w->v_spreadStart = 30.0f;
    w->v_spread = 80.0f;
    w->v_JumpPower = Vector2(40.0f, 90.0f);
    const Vector3 from(300.0f, 500.0f, 0.0f);
    const Vector3 bottom = CoinsManager::ScreenPointOf(w->t_bottom);

    // The expected draws are made from the same seed the wallet will use, then the seed is set
    // again so AddCoins repeats them. An added, dropped or reordered draw in the wallet shifts all
    // later values and fails this test.
    Random::InitState(77);
    const float r = Random::Range(-30.0f, 30.0f);
    const float d1 = Random::Range(1.0f, 2.0f);
    const float s1 = Random::Range(-80.0f, 80.0f);
    const float s2 = Random::Range(-80.0f, 80.0f);
    const float power = Random::Range(40.0f, 90.0f);
    // The draw is a float cut to a whole number, so 7.9 means 7 jumps.
    const int jumps = static_cast<int>(Random::Range(5.0f, 8.0f));
    Random::InitState(77);

    w->AddCoins(from, 1, true);
    // Keeps the last active child, so the flying coin has to come after other active children such
    // as the pill.
    Transform* coin = nullptr;
    for (Transform* c : w->transform->children())
        if (c->gameObject()->activeSelf()) coin = c;
    ASSERT_NE(coin, nullptr);
    // One draw serves both axes, so coins start scattered along a diagonal through the award's
    // point.
    EXPECT_NEAR(coin->position().x, from.x + r, 1e-3f);
    EXPECT_NEAR(coin->position().y, from.y + r, 1e-3f);
    EXPECT_EQ(coin->localScale(), Vector3(2.0f));

    // Partway: the eased path plus the hop of that moment.
    const Vector3 start = from + Vector3(r, r, 0.0f);
    const Vector3 end = bottom + Vector3(s1, s2, 0.0f);
    const float t = 0.37f * d1;
    // Stepping the tweens directly puts the coin at an exact moment, which whole frames would not
    // hit.
    TweenManager::Instance().Step(t, t);
    const float p = t / d1;
    const float hops = p * static_cast<float>(jumps);
    // The fraction of the current hop gives a parabola that is 0 at both ends and reaches the full
    // jump height at one half. With 6 jumps, 0.37 x 6 = 2.22, so f is 0.22 and the coin is 4 x
    // 0.22 x 0.78, about 0.69 of the height, above its path.
    const float f = hops - std::floor(hops);
    const Vector3 expected = start + (end - start) * Evaluate(Tweens::defaultEase, p) +
                             Vector3(0.0f, power * 4.0f * f * (1.0f - f), 0.0f);
    EXPECT_NEAR(coin->position().x, expected.x, 1e-2f);
    EXPECT_NEAR(coin->position().y, expected.y, 1e-2f);

    // The small extra step keeps rounding from leaving the jump unfinished. The number of jumps is
    // whole, so the hop is 0 at the end and the coin sits exactly on its target.
    TweenManager::Instance().Step(d1 - t + 1e-4f, d1 - t + 1e-4f);
    EXPECT_NEAR(coin->position().x, end.x, 1e-2f);
    EXPECT_NEAR(coin->position().y, end.y, 1e-2f);
}

// The overlay lays a RectTransform out by its anchors, not its Transform: the wallet keeps the two
// together, so a coin is drawn where its tweens move it.
TEST_F(CoinsManagerTest, AFlyingCoinIsDrawnWhereItsTweensPutIt) {
    CoinsManager* w = MakeWallet(0);
    w->AddCoins(Vector3(300.0f, 500.0f, 0.0f), 3, true);
    const float height = Canvas::ScreenSize().y;
    for (int frame = 0; frame < 90; frame += 30) {
        Frames(30);
        for (Transform* c : w->transform->children()) {
            // Inactive children are coins waiting in the pool, whose place does not matter.
            if (!c->gameObject()->activeSelf() || !c->gameObject()->GetComponent<RectTransform>()) continue;
            if (c->gameObject()->name == "Pill" || c->gameObject()->name == "Bottom") continue;
            const Vector2 drawn = c->gameObject()->GetComponent<RectTransform>()->GetWorldRect().center();
            EXPECT_NEAR(drawn.x, c->position().x, 0.05f);
            // The layout measures y down from the top and the coin's position up from the bottom,
            // so one is flipped: on a screen 1000 high, 300 corresponds to 700.
            EXPECT_NEAR(drawn.y, height - c->position().y, 0.05f);
        }
    }
    LandAll();
    // The last coin lands on the wallet icon.
    EXPECT_EQ(w->Coins(), 3);
}

TEST_F(CoinsManagerTest, ScreenPointsOfInterfaceObjectsHaveTheirOriginBottomLeft) {
    CoinsManager* w = MakeWallet(0);
    const Vector3 icon = CoinsManager::ScreenPointOf(w->t_Target);
    const Rect rect = w->t_Target->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_NEAR(icon.x, rect.center().x, 1e-3f);
    EXPECT_NEAR(icon.y, Canvas::ScreenSize().y - rect.center().y, 1e-3f);
    EXPECT_GT(icon.y, Canvas::ScreenSize().y * 0.8f) << "the wallet sits at the top of the screen";
}

// The wallet gets no sprite, label or targets, so its pool is empty and the award of 30 reaches
// only the level total. The spend then goes from 0 to -5, which also shows that a missing label is
// tolerated.
TEST_F(CoinsManagerTest, WithoutACoinSpriteAwardsStillCountButShowNothing) {
    GameObject* go = world.CreateObject("Wallet");
    world.BeginBatch();
    auto* w = go->AddComponent<CoinsManager>();
    world.EndBatch(go);
    EXPECT_EQ(w->coinsInQueue(), 0);
    w->AddCoins(Vector3(0.0f), 30, false);
    EXPECT_EQ(w->LevelCoins, 30);
    w->RemoveCoins(5);
    EXPECT_EQ(w->Coins(), -5);
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// The shipped wallet draws a ten-digit balance inside its pill and clear of the coin icon.
TEST_F(CoinsManagerTest, ATenDigitBalanceFitsBesideTheWalletIcon) {
    CoinsManager* w = MakeWallet(std::numeric_limits<int>::max());
    Text* label = w->t_coinsText;
    ASSERT_EQ(label->text, "2147483647");
    const Rect value = label->gameObject->GetComponent<RectTransform>()->GetWorldRect();
    const Rect icon = w->t_Target->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
    // The pill is the icon's parent, and the number has to fit between the icon's right edge and
    // the pill's.
    const Rect pill = w->t_Target->parent()->gameObject()->GetComponent<RectTransform>()->GetWorldRect();
    EXPECT_GE(value.xMin(), icon.xMax());
    EXPECT_LE(value.xMax(), pill.xMax());
    const Vector2 size = label->gameObject->GetComponent<RectTransform>()->GetLayout().rect.size();
    const float drawn = label->DrawnFontSize(size);
    EXPECT_LT(drawn, label->fontSize);
    // PreferredSize is the width at the full font size, so it is scaled to the drawn size: 300
    // wide at size 40 takes 225 at size 30.
    EXPECT_LE(label->PreferredSize().x * drawn / label->fontSize, size.x);
    label->SetNumber(42);
    // The fitted size follows the current text, so an earlier long number does not leave the label
    // small.
    EXPECT_EQ(label->DrawnFontSize(size), label->fontSize) << "a short balance keeps its size";
}

}  // namespace
}  // namespace burrow::testing
