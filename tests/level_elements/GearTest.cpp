#include "ElementsTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level_elements/BossModule.h"
#include "level_elements/GearHandler.h"
#include "level_elements/GearStep.h"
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
        Frame();
    }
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
    // Half a swing on, the other end.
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
