/*
 * Checks the interface manager against a small tree of panels, labels and cells built by hand,
 * with no authored canvas. The fixture wires the widgets several tests share; tests of the
 * completed screen, the reward step and the final count add their own objects. Each test calls the
 * manager as the game would, then reads the widgets directly or looks in the captured trace for
 * the panel opened and the log lines written. Time-based rules are driven by stepping frames or by
 * setting Time::unscaledTime.
 */
#include "GameFlowFixture.h"
#include "economy/CardsRewardHandler.h"
#include "economy/MysterioBoxesHandler.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/ProgressProp.h"
#include "game_flow/UIManager.h"
#include "level_elements/GearHandler.h"

namespace burrow::testing {
namespace {

class UIManagerTest : public GameFlowTest {
protected:
    // Wires every pointer by hand after the base SetUp. The order of the cells matters: a cell's
    // index in progressProps is its place in the strip, and Label and State look it up by that
    // index.
    void SetUp() override {
        GameFlowTest::SetUp();
        GameObject* root = world.CreateObject("UI");
        ui = root->AddComponent<UIManager>();
        for (int i = 0; i < 5; ++i) {
            GameObject* cellGo = world.CreateObject("Cell", root->transform());
            auto* cell = cellGo->AddComponent<ProgressProp>();
            cell->textCount = world.CreateObject("Text", cellGo->transform())->AddComponent<Text>();
            cell->unavailable = world.CreateObject("Unavailable", cellGo->transform());
            cell->selected = world.CreateObject("Selected", cellGo->transform());
            cell->hightlighted = world.CreateObject("Highlighted", cellGo->transform());
            ui->progressProps.push_back(cell);
        }
        ui->progressSlider = world.CreateObject("Line", root->transform())->AddComponent<Slider>();
        for (int i = 0; i < 3; ++i) ui->Stars.push_back(world.CreateObject("Star", root->transform()));
        GameObject* frame = world.CreateObject("CounterFrame", root->transform());
        ui->t_GuysCount = world.CreateObject("Count", frame->transform())->AddComponent<Text>();
        RegisterTweenSubsystem(world);
        // The frame is off while the tween is added and filled in, and comes back on only once
        // autoPlay is false, so activation meets a fully configured tween that waits to be asked.
        frame->SetActive(false);
        pulse = frame->AddComponent<TweenAnimation>();
        pulse->animation = TweenAnimationType::Scale;
        pulse->from.value = Vector4(1.3f);
        pulse->to.value = Vector4(1.0f);
        pulse->useFrom = true;
        pulse->duration = 0.25f;
        pulse->autoPlay = false;
        frame->SetActive(true);
        ui->GuysCountAnimation = pulse;
        ui->start_Panel = world.CreateObject("Start", root->transform());
        ui->Upgrades_Panel = world.CreateObject("Upgrades", ui->start_Panel->transform());
    }
    std::string Label(int i) { return ui->progressProps[static_cast<size_t>(i)]->textCount->text; }
    int State(int i) { return ui->progressProps[static_cast<size_t>(i)]->state; }
    UIManager* ui = nullptr;
    TweenAnimation* pulse = nullptr;
};

// Levels count from 0 and labels from 1, in groups of five. Level 7 falls in the second group (7 /
// 5 = 1), so the labels run from 6 to 10; it is cell 2 (7 % 5), marked 2, with the cells before it
// 1 and those after it 0. The line ends at the current cell: 2 of 4 gaps, or 0.5. Levels 4 and 5
// check the switch from one group to the next.
TEST_F(UIManagerTest, ProgressStripOfAGroupOfFive) {
    struct Case {
        int level;
        int states[5];
        const char* labels[5];
        float line;
    } cases[] = {
        {7, {1, 1, 2, 0, 0}, {"6", "7", "8", "9", "10"}, 0.5f},
        {5, {2, 0, 0, 0, 0}, {"6", "7", "8", "9", "10"}, 0.0f},
        {4, {1, 1, 1, 1, 2}, {"1", "2", "3", "4", "5"}, 1.0f},
        {0, {2, 0, 0, 0, 0}, {"1", "2", "3", "4", "5"}, 0.0f},
    };
    for (const Case& c : cases) {
        ui->SetProgression(c.level);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(State(i), c.states[i]) << "level " << c.level << " cell " << i;
            EXPECT_EQ(Label(i), c.labels[i]) << "level " << c.level << " cell " << i;
        }
        EXPECT_FLOAT_EQ(ui->progressSlider->value(), c.line) << "level " << c.level;
    }
    // The cells are reused for each level, so this pointer stays good across calls. Level 7 gives
    // one cell of each state: the current one is selected and highlighted, a passed one only
    // selected, a coming one not selected.
    ProgressProp* current = ui->progressProps[2];
    ui->SetProgression(7);
    EXPECT_TRUE(current->selected->activeSelf());
    EXPECT_TRUE(current->hightlighted->activeSelf());
    EXPECT_TRUE(ui->progressProps[1]->selected->activeSelf());
    EXPECT_FALSE(ui->progressProps[1]->hightlighted->activeSelf());
    EXPECT_FALSE(ui->progressProps[3]->selected->activeSelf());
}

// Level -1 still shows the first group, but no cell is current: cell 0 stays in state 0 and the
// line stays empty.
TEST_F(UIManagerTest, NegativeLevelsLeaveTheStripSafe) {
    ui->SetProgression(-1);  // debug stepping below level 0: cells outside the strip are skipped
    EXPECT_EQ(Label(0), "1");
    EXPECT_EQ(State(0), 0);
    EXPECT_FLOAT_EQ(ui->progressSlider->value(), 0.0f);
}

// The value is not a number of stars: 3 lights two of them, 6 lights all three, and a larger value
// such as 9 still lights three.
TEST_F(UIManagerTest, StarsFromTheStarValue) {
    struct Case {
        int value;
        bool shown[3];
    } cases[] = {{0, {false, false, false}}, {3, {true, true, false}}, {6, {true, true, true}}, {9, {true, true, true}}};
    for (const Case& c : cases) {
        ui->setStars(c.value);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(ui->Stars[static_cast<size_t>(k)]->activeSelf(), c.shown[k]) << c.value;
    }
}

TEST_F(UIManagerTest, UpgradeBlockFromTheSecondLevelOn) {
    MakeManager();
    ui->ShowStart();
    EXPECT_FALSE(ui->Upgrades_Panel->activeSelf());
    // The index counts from 0, so 1 is the second level. ShowStart has to be called again, since
    // it is what decides whether the block shows.
    GameManager::Instance->currentLevelIndex = 1;
    ui->ShowStart();
    EXPECT_TRUE(ui->Upgrades_Panel->activeSelf());
    EXPECT_EQ(trace.Events("panel").back()["name"], "start");
}

TEST_F(UIManagerTest, CounterPulsesOnlyWhenTheCountChanges) {
    ui->SetGuysCount(12);
    EXPECT_EQ(ui->t_GuysCount->text, "12");
    Transform* frame = pulse->transform;
    // Three frames in, the 0.25 s shrink from 1.3 to 1 is still under way; thirty more let it end
    // at exactly 1.
    Frames(3);
    EXPECT_GT(frame->localScale().x, 1.05f);
    Frames(30);
    EXPECT_FLOAT_EQ(frame->localScale().x, 1.0f);
    // The same count again must leave the scale at rest; a restarted tween would show as a scale
    // above 1 three frames later.
    ui->SetGuysCount(12);
    Frames(3);
    EXPECT_FLOAT_EQ(frame->localScale().x, 1.0f);
    EXPECT_EQ(ui->t_GuysCount->text, "12");
}

TEST_F(UIManagerTest, InterstitialAtMostEveryThirtySecondsOfRealTime) {
    // The capture keeps the lines it has already read, so this is the total since the test began,
    // not since the last call.
    auto count = [&] {
        int n = 0;
        for (auto& l : trace.Events("log")) n += l["text"] == "ShowInterstitial";
        return n;
    };
    // Sends debug text into the trace as "log" events, which is where count() finds the
    // interstitial request.
    Debug::sink = [](const std::string& text) { Trace::Emit("log", TraceFields{{"text", text}}); };
    ui->ShowRewardCards(true);  // in the first 30 s after launch
    EXPECT_EQ(count(), 0);
    Time::unscaledTime = 31.0f;
    ui->ShowRewardCards(true);
    EXPECT_EQ(count(), 1);
    // Only 20 s after the request at 31 s, so neither call may add one.
    Time::unscaledTime = 51.0f;
    ui->ShowRewardCards(true);
    ui->ShowRewardCards(false);
    EXPECT_EQ(count(), 1);
    // 31 s after the last request the spacing would allow another, so here it is the false
    // argument that keeps the count at 1.
    Time::unscaledTime = 62.0f;
    ui->ShowRewardCards(false);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(trace.Events("panel").back()["name"], "rewardcards");
    // The sink is global and would outlive this test, so it is taken down by hand.
    Debug::sink = nullptr;
}

TEST_F(UIManagerTest, NameChangesAreStoredAndEmptyOnesIgnored) {
    // An empty name leaves the default in place; the later one must reach both the manager and the
    // stored settings.
    ui->OnNameChanged("");
    EXPECT_EQ(ui->PlayerName(), "Player");
    ui->OnNameChanged("Mole");
    EXPECT_EQ(ui->PlayerName(), "Mole");
    EXPECT_EQ(Settings::GetString("PLAYER_Name"), "Mole");
}

TEST_F(UIManagerTest, FinalCountHidesTheEnemyLabelAtZero) {
    GameObject* go = world.CreateObject("FinalCount");
    auto* f = go->AddComponent<FinalGuysNumberUI>();
    f->guysNumber = world.CreateObject("Guys", go->transform())->AddComponent<TextLabel>();
    f->EnemeysNumber = world.CreateObject("Enemies", go->transform())->AddComponent<TextLabel>();
    f->SetEnemiesCount(14);
    EXPECT_TRUE(f->EnemeysNumber->gameObject->activeSelf());
    EXPECT_EQ(f->EnemeysNumber->text, "14");
    // Zero switches off the label's whole object instead of showing "0".
    f->SetEnemiesCount(0);
    EXPECT_FALSE(f->EnemeysNumber->gameObject->activeSelf());
    f->SetGuysCount(3);
    EXPECT_EQ(f->guysNumber->text, "3");
    EXPECT_EQ(FinalGuysNumberUI::Instance, f);
}

TEST_F(UIManagerTest, TheCompletedScreenSetsTheBonusGearSwinging) {
    ui->complete_Panel = world.CreateObject("Complete");
    ui->MainWin_Panel = world.CreateObject("MainWin", ui->complete_Panel->transform());
    ui->gearHandler = world.CreateObject("Gear", ui->MainWin_Panel->transform())->AddComponent<GearHandler>();
    EXPECT_FALSE(ui->gearHandler->IsGearMoving);
    ui->ShowCompleted();
    EXPECT_TRUE(ui->gearHandler->IsGearMoving);
    // Checked through the hierarchy, so the panels above the gear must be on as well.
    EXPECT_TRUE(ui->gearHandler->gameObject->activeInHierarchy());
}


// The main page's next button opens the reward step; after a paid gear it asks for no
// interstitial, and the gear's own hand-over a second later does not deal the cards again.
TEST_F(UIManagerTest, TheRewardStepOpensOncePerPanelAndNeverWithAnInterstitialAfterThePaidGear) {
    ui->complete_Panel = world.CreateObject("Complete");
    ui->MainWin_Panel = world.CreateObject("MainWin", ui->complete_Panel->transform());
    ui->gearHandler = world.CreateObject("Gear", ui->MainWin_Panel->transform())->AddComponent<GearHandler>();
    ui->cardsRewardHandler = world.CreateObject("Cards", ui->complete_Panel->transform())->AddComponent<CardsRewardHandler>();
    ui->cardsRewardHandler->NextContainer = world.CreateObject("Next", ui->cardsRewardHandler->transform);
    ui->mysterioBoxesHandler = world.CreateObject("Boxes", ui->complete_Panel->transform())->AddComponent<MysterioBoxesHandler>();
    Debug::sink = [](const std::string& text) { Trace::Emit("log", TraceFields{{"text", text}}); };
    // The paid pass has to come first: the trace is cumulative, so the totals expected below are 0
    // and then 1. In the other order the paid pass would find the earlier request.
    for (bool claimed : {true, false}) {
        SCOPED_TRACE(claimed ? "gear paid" : "gear not claimed");
        // With the spacing out of the way, a missing interstitial in the paid pass can only be due
        // to IsClaimed.
        Time::unscaledTime += 40.0f;  // well past the interstitial spacing
        ui->ShowCompleted();
        // On the second pass this also checks that ShowCompleted closes the reward step left open
        // by the first.
        EXPECT_FALSE(ui->RewardStepShown());
        ui->gearHandler->IsClaimed = claimed;
        ui->_NextButton();
        EXPECT_TRUE(ui->RewardStepShown());
        EXPECT_FALSE(ui->MainWin_Panel->activeSelf());
        EXPECT_TRUE(ui->cardsRewardHandler->NextContainer->activeSelf()) << "no rewards authored: a way on at once";
        // Switched off by hand as a marker: dealing the cards again with no rewards would switch
        // it back on.
        ui->cardsRewardHandler->NextContainer->SetActive(false);
        ui->ShowRewardCards(false);  // the gear's delayed hand-over
        EXPECT_FALSE(ui->cardsRewardHandler->NextContainer->activeSelf()) << "not dealt again";
        int interstitials = 0;
        for (auto& l : trace.Events("log")) interstitials += l["text"] == "ShowInterstitial";
        EXPECT_EQ(interstitials, claimed ? 0 : 1);
        EXPECT_EQ(trace.Events("panel").back()["name"], "rewardcards");
    }
    Debug::sink = nullptr;
}

}  // namespace
}  // namespace burrow::testing
