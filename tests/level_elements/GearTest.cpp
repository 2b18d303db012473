#include <limits>

#include "ElementsTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level_elements/BossModule.h"
#include "level_elements/GearHandler.h"
#include "level_elements/GearStep.h"
#include "services/AdOverlay.h"
#include "services/QuaysideMax.h"

namespace burrow::testing {
namespace {

// A gear of three 200-unit sectors side by side at canvas x -200, 0 and 200; the arrow starts
// its swing over the middle one.
class GearTest : public ElementsTest {
protected:
    void SetUp() override {
        ElementsTest::SetUp();
        RegisterBossComponents();
        QuaysideMax::simulateInWindow = false;
        GameObject* root = world.CreateObject("Gear");
        root->SetActive(false);  // wakes once built, so the stop control is bound when enabled
        root->AddComponent<RectTransform>()->SetStretch();
        gear = root->AddComponent<GearHandler>();
        for (int i = 0; i < 3; ++i) {
            GameObject* s = world.CreateObject("Sector" + std::to_string(i), root->transform());
            RectTransform* r = s->AddComponent<RectTransform>();
            r->anchoredPosition = Vector2(-200.0f + 200.0f * static_cast<float>(i), 0.0f);
            r->sizeDelta = Vector2(200.0f, 100.0f);
            GearStep* step = s->AddComponent<GearStep>();
            step->bonus = i == 1 ? 3 : 2;
            gear->gearSteps.push_back(r);
            gear->gearStepsComponents.push_back(step);
        }
        GameObject* arrow = world.CreateObject("Arrow", root->transform());
        arrow->AddComponent<RectTransform>()->sizeDelta = Vector2(10.0f, 40.0f);
        gear->arrow = arrow->transform();
        GameObject* pivot = world.CreateObject("Pivot", root->transform());
        pivot->AddComponent<RectTransform>()->anchoredPosition = Vector2(0.0f, -300.0f);
        gear->pivot = pivot->transform();
        gear->CoinsDublicated = world.CreateObject("Dublicated", root->transform())->AddComponent<Text>();
        GameObject* stop = world.CreateObject("Stop", root->transform());
        stop->AddComponent<RectTransform>()->sizeDelta = Vector2(200.0f, 80.0f);
        gear->stopButton = stop->AddComponent<Button>();
        root->SetActive(true);
        Frame();
    }
    void TearDown() override {
        QuaysideMax::simulateInWindow = false;
        ElementsTest::TearDown();
    }
    // The swing's first frame puts the middle (x3) sector under the arrow.
    void Swing(int levelCoins) {
        wallet->LevelCoins = levelCoins;
        gear->StartGear();
        Frame();
        ASSERT_EQ(gear->currentGear, gear->gearStepsComponents[1]);
    }
    // What a player's tap on the stop control does: nothing unless it is interactable.
    void Tap() {
        if (gear->stopButton->IsInteractable()) gear->stopButton->OnClick();
    }
    // The window's advertisement: shown over the game until watched or closed.
    void UseSimulatedAds() { QuaysideMax::simulateInWindow = true; }
    void WatchToTheEnd() {
        for (int i = 0; i < 600 && AdOverlay::Current; ++i) Frame();
        ASSERT_EQ(AdOverlay::Current, nullptr);
    }
    int RewardCardCalls() const { return gm->delayedCalls().pending(); }
    GearHandler* gear = nullptr;
};

TEST_F(GearTest, AX3SectorShowsAndAfterACompletedAdvertisementAddsTwiceTheLevelCoins) {
    wallet->LevelCoins = 150;
    gear->StartGear();
    Frame();
    ASSERT_EQ(gear->currentGear, gear->gearStepsComponents[1]);
    EXPECT_EQ(gear->CoinsDublicated->text, "300");
    gear->StopGear();
    EXPECT_FALSE(gear->IsGearMoving);
    EXPECT_EQ(wallet->LevelCoins, 450);
    // Stopped: the arrow no longer moves.
    Vector3 at = gear->ArrowPoint();
    Seconds(0.5f);
    EXPECT_EQ(gear->ArrowPoint(), at);
}

TEST_F(GearTest, ARefusedAdvertisementGrantsNothing) {
    wallet->LevelCoins = 150;
    gear->StartGear();
    Frame();
    gear->IsGearMoving = false;
    gear->OnRewardedResult("closed");
    EXPECT_EQ(wallet->LevelCoins, 150);
}

TEST_F(GearTest, TheArrowSwingsToTheEndSectorsAndAX1SectorAddsNothing) {
    gear->gearStepsComponents[0]->bonus = 1;
    wallet->LevelCoins = 150;
    gear->ArrowTransitionSpeed = 1.0f;
    gear->StartGear();
    // sin reaches 1 at a quarter swing: t = 0, the first sector.
    Seconds(1.5708f);
    EXPECT_EQ(gear->currentGear, gear->gearStepsComponents[0]);
    EXPECT_EQ(gear->CoinsDublicated->text, "0");
    EXPECT_NEAR(gear->ArrowPoint().x, gear->gearSteps[0]->GetLayout().rect.x + 100.0f, 2.0f);
    gear->StopGear();
    EXPECT_EQ(wallet->LevelCoins, 150);
    // Half a swing on, the other end (the next level's gear: this one has been claimed).
    wallet->Reset();
    gear->StartGear();
    Seconds(4.712f);
    EXPECT_EQ(gear->currentGear, gear->gearStepsComponents[2]);
}

TEST_F(GearTest, AGearStoppedBeforeAnySectorOffersNoAdvertisement) {
    wallet->LevelCoins = 150;
    gear->StopGear();
    EXPECT_EQ(gear->currentGear, nullptr);
    EXPECT_EQ(wallet->LevelCoins, 150);
}

// The claim pays once: a second tap finds the control not interactable, and a second stop asks
// for nothing.
TEST_F(GearTest, TwoTapsOnTheStopControlPayOnce) {
    Swing(50);
    const int pending = RewardCardCalls();
    Tap();
    EXPECT_EQ(wallet->LevelCoins, 150);
    EXPECT_TRUE(gear->IsClaimed);
    EXPECT_FALSE(gear->stopButton->interactable);
    Tap();
    gear->StopGear();
    EXPECT_EQ(wallet->LevelCoins, 150) << "the second tap pays again from the doubled coins";
    EXPECT_EQ(RewardCardCalls(), pending + 1) << "the reward cards are asked for once";
}

TEST_F(GearTest, WhileTheAdvertisementShowsTheControlWaitsAndTheAnswerPaysOnce) {
    UseSimulatedAds();
    Swing(50);
    Tap();
    ASSERT_NE(AdOverlay::Current, nullptr);
    EXPECT_TRUE(gear->IsWaitingForAd);
    EXPECT_FALSE(gear->stopButton->IsInteractable());
    gear->StopGear();  // even a stop that does not come through the control
    Frames(10);
    EXPECT_EQ(wallet->LevelCoins, 50) << "nothing before the advertisement is watched";
    WatchToTheEnd();
    EXPECT_EQ(wallet->LevelCoins, 150);
    EXPECT_FALSE(gear->IsWaitingForAd);
    EXPECT_FALSE(gear->stopButton->interactable) << "stays off after a success";
    Tap();
    EXPECT_EQ(AdOverlay::Current, nullptr) << "no second advertisement";
    EXPECT_EQ(wallet->LevelCoins, 150);
}

TEST_F(GearTest, AClosedAdvertisementPaysNothingAndTheControlMayBeTriedAgain) {
    UseSimulatedAds();
    Swing(50);
    Tap();
    ASSERT_NE(AdOverlay::Current, nullptr);
    AdOverlay::Current->Close();
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_FALSE(gear->IsClaimed);
    EXPECT_TRUE(gear->stopButton->IsInteractable());
    Tap();
    WatchToTheEnd();
    EXPECT_EQ(wallet->LevelCoins, 150) << "the sector under the stopped arrow pays once";
    Tap();
    EXPECT_EQ(wallet->LevelCoins, 150);
}

// An answer that comes after the player left the level pays nothing into the next one, whether
// the completed screen was hidden first or the level was simply rebuilt under it.
TEST_F(GearTest, AnAnswerAfterTheLevelWasLeftPaysNothing) {
    for (bool hidePanel : {true, false}) {
        SCOPED_TRACE(hidePanel ? "panel hidden" : "level reset only");
        UseSimulatedAds();
        Swing(50);
        const int pending = RewardCardCalls();
        Tap();
        ASSERT_NE(AdOverlay::Current, nullptr);
        if (hidePanel) gear->gameObject->SetActive(false);
        wallet->Reset();  // the next level begins with its own coins
        wallet->LevelCoins = 20;
        WatchToTheEnd();
        EXPECT_EQ(wallet->LevelCoins, 20);
        EXPECT_EQ(RewardCardCalls(), pending);
        EXPECT_FALSE(gear->IsClaimed);
        gear->gameObject->SetActive(true);
        // The next level's completed screen offers its own claim.
        QuaysideMax::simulateInWindow = false;
        Swing(20);
        EXPECT_TRUE(gear->stopButton->IsInteractable());
        Tap();
        EXPECT_EQ(wallet->LevelCoins, 60);
        wallet->Reset();
        Seconds(2.0f);  // its reward cards call runs
    }
}

TEST_F(GearTest, ANewLevelGivesAFreshGearButTheSameLevelStaysPaid) {
    Swing(50);
    Tap();
    ASSERT_EQ(wallet->LevelCoins, 150);
    // The completed screen opened again in the same level: still paid, the arrow stays.
    gear->StartGear();
    EXPECT_FALSE(gear->IsGearMoving);
    EXPECT_FALSE(gear->stopButton->interactable);
    Tap();
    EXPECT_EQ(wallet->LevelCoins, 150);
    wallet->Reset();
    Swing(10);
    EXPECT_TRUE(gear->IsGearMoving);
    EXPECT_TRUE(gear->stopButton->interactable);
    Tap();
    EXPECT_EQ(wallet->LevelCoins, 30);
}

TEST_F(GearTest, TheOfferSaturatesAtTheIntMaximum) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Swing(kMax / 2 + 1);
    EXPECT_EQ(gear->DublicatedCoins(), kMax);
    EXPECT_EQ(gear->CoinsDublicated->text, "2147483647");
    Tap();
    EXPECT_EQ(wallet->LevelCoins, kMax);
    gear->gearStepsComponents[1]->bonus = 0;  // an authored x0 takes nothing away
    EXPECT_EQ(gear->DublicatedCoins(), 0);
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

using GearTemplateTest = GearTest;

TEST_F(GearTemplateTest, TheAuthoredGearSwingsAndItsStopControlClaimsTheMiddleSector) {
    GameObject* go = Make("Gear");
    GearHandler* g = go->GetComponent<GearHandler>();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->gearSteps.size(), 5u);
    ASSERT_EQ(g->gearStepsComponents.size(), 5u);
    ASSERT_NE(g->stopButton, nullptr);
    Frame();
    EXPECT_EQ(g->gearStepsComponents[2]->bonus_Text->text, "5");  // the sector shows its multiplier
    wallet->LevelCoins = 100;
    g->StartGear();
    Frame();
    ASSERT_EQ(g->currentGear, g->gearStepsComponents[2]);
    EXPECT_EQ(g->CoinsDublicated->text, "400");
    g->stopButton->OnClick();
    EXPECT_FALSE(g->IsGearMoving);
    EXPECT_EQ(wallet->LevelCoins, 500);
}

}  // namespace
}  // namespace burrow::testing
