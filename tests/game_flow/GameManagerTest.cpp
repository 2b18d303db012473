/*
 * Tests the game manager through its static action queues, its choice of a level record, and the
 * course of a level from first touch to win, loss or restart. Most tests create a manager, run one
 * frame so that the first level is loaded, call a step such as StartGame() or Win(), and then
 * count frames of 1/60 s until a delayed effect is due. Results are read from the panels, the
 * settings, the captured trace and the queued progress records. StartGame() has to come before
 * Win() or GameOver(), as those end a running game.
 */
#include <limits>
#include <stdexcept>

#include "GameFlowFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_flow/LevelsSectionInfoComparable.h"
#include "game_flow/UIManager.h"

namespace burrow::testing {
namespace {

// Counts its calls. Throw() counts before it throws, so a failed run shows up in the total too.
struct Counter {
    int runs = 0;
    void Run() { ++runs; }
    void Throw() {
        ++runs;
        throw std::runtime_error("boom");
    }
};

// [SECTION] queues

TEST_F(GameFlowTest, FrameQueueRunsAtMost51ActionsPerFrameInOrder) {
    // The 60 actions need two frames, 51 and then 9, and the second frame must carry on where the
    // first stopped. FrameFireFuntionsFireCount holds the count of the latest frame only, hence 9
    // and not 60.
    MakeManager();
    std::vector<int> order;
    for (int i = 0; i < 60; ++i) GameManager::FrameFireFuntions.push_back(Action(this, [&order, i] { order.push_back(i); }));
    Frames(1);
    ASSERT_EQ(order.size(), 51u);
    EXPECT_EQ(GameManager::FrameFireFuntions.size(), 9u);
    Frames(1);
    ASSERT_EQ(order.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_EQ(GameManager::Instance->FrameFireFuntionsFireCount, 9);
}

TEST_F(GameFlowTest, FrameQueueDropsAFailingOrEmptyActionAndCountsIt) {
    MakeManager();
    Counter c;
    GameManager::FrameFireFuntions.push_back(Action::Of(&c, &Counter::Throw));
    GameManager::FrameFireFuntions.push_back(Action());
    for (int i = 0; i < 60; ++i) GameManager::FrameFireFuntions.push_back(Action::Of(&c, &Counter::Run));
    Frames(1);
    // The throwing action and the empty entry used two of the 51 slots.
    EXPECT_EQ(c.runs, 1 + 49);
    // Of the 62 queued entries, 51 were taken, which leaves 11. The action that threw is not put
    // back.
    EXPECT_EQ(GameManager::FrameFireFuntions.size(), 11u);
}

// Six frames over three entries give two runs each. Unlike the frame queue, running an entry does
// not remove it, so the turn goes round.
TEST_F(GameFlowTest, SequenceQueueRunsOneRegisteredActionPerFrameInTurn) {
    MakeManager();
    Counter a, b, c;
    GameManager::SecenceFireFuntions = {Action::Of(&a, &Counter::Run), Action::Of(&b, &Counter::Run),
                                        Action::Of(&c, &Counter::Run)};
    Frames(1);
    EXPECT_EQ(a.runs + b.runs + c.runs, 1);
    EXPECT_EQ(a.runs, 1);
    Frames(5);
    EXPECT_EQ(a.runs, 2);
    EXPECT_EQ(b.runs, 2);
    EXPECT_EQ(c.runs, 2);
    EXPECT_EQ(GameManager::SecenceFireFuntions.size(), 3u);  // entries stay registered
}

TEST_F(GameFlowTest, SequenceQueueRemovesAnEmptyEntryOnItsTurn) {
    MakeManager();
    Counter a, c;
    GameManager::SecenceFireFuntions = {Action::Of(&a, &Counter::Run), Action(), Action::Of(&c, &Counter::Run)};
    Frames(2);  // a runs, then the empty entry goes (and its frame runs nothing)
    EXPECT_EQ(GameManager::SecenceFireFuntions.size(), 2u);
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(c.runs, 0);
    Frames(2);
    // Two more frames bring two more runs on top of the first. Only the sum is checked, so the
    // test does not fix which of the two entries goes first after the removal.
    EXPECT_EQ(a.runs + c.runs, 3);
}

// The turn moves on only after a run that succeeds. The first entry is therefore tried again in
// all three frames, secuenceCount stays at 0 and the second entry waits.
TEST_F(GameFlowTest, SequenceActionThatThrowsStaysAndHoldsItsTurn) {
    MakeManager();
    Counter bad, good;
    GameManager::SecenceFireFuntions = {Action::Of(&bad, &Counter::Throw), Action::Of(&good, &Counter::Run)};
    Frames(3);
    EXPECT_EQ(bad.runs, 3);
    EXPECT_EQ(good.runs, 0);
    EXPECT_EQ(GameManager::SecenceFireFuntions.size(), 2u);
    EXPECT_EQ(GameManager::Instance->secuenceCount, 0);
}

TEST_F(GameFlowTest, SequenceActionMayRemoveItselfWhileRunning) {
    MakeManager();
    struct SelfRemover {
        int runs = 0;
        void Run() {
            ++runs;
            // Erases the queue's own copy of the action while it is being run, so the code running
            // it cannot rely on that element, or on the earlier size, after the call returns. Is()
            // finds the entry by target and method.
            std::erase_if(GameManager::SecenceFireFuntions, [this](const Action& a) { return a.Is(this, &SelfRemover::Run); });
        }
    } s;
    GameManager::SecenceFireFuntions.push_back(Action::Of(&s, &SelfRemover::Run));
    Frames(3);
    EXPECT_EQ(s.runs, 1);
    EXPECT_TRUE(GameManager::SecenceFireFuntions.empty());
}

// At 1/60 s a frame, the delay of 0.05 s is reached every third frame, so the runs fall on frames
// 3, 6 and 9. With the queue empty, the next frame sets the timer back to 0.
TEST_F(GameFlowTest, VibrationQueueRunsOneActionEveryDelay) {
    GameManager* gm = MakeManager();
    gm->vibrateDelay = 0.05f;
    Counter c;
    for (int i = 0; i < 3; ++i) GameManager::vibrates.push_back(Action::Of(&c, &Counter::Run));
    Frames(2);  // 0.033 s
    EXPECT_EQ(c.runs, 0);
    Frames(1);  // 0.05 s
    EXPECT_EQ(c.runs, 1);
    Frames(3);
    EXPECT_EQ(c.runs, 2);
    Frames(3);
    EXPECT_EQ(c.runs, 3);
    Frames(1);
    EXPECT_EQ(gm->VibrateTime, 0.0f);
}

// Two actions are the same only if both the object and the method match. This is what lets a queue
// entry be found again and removed.
TEST(ActionTest, IdentityIsTargetAndMethod) {
    Counter a, b;
    Action x = Action::Of(&a, &Counter::Run);
    EXPECT_TRUE(x.Is(&a, &Counter::Run));
    EXPECT_FALSE(x.Is(&b, &Counter::Run));
    EXPECT_FALSE(x.Is(&a, &Counter::Throw));
    EXPECT_TRUE(x.SameAs(Action::Of(&a, &Counter::Run)));
    EXPECT_FALSE(x.SameAs(Action::Of(&a, &Counter::Throw)));
    EXPECT_TRUE(Action().empty());
}

// [SECTION] records and stars

TEST(StarValueTest, ThreeTimesWholeRatio) {
    // The division is done in whole numbers before multiplying by three: 5 / 2 = 2 gives 6, and 1
    // / 2 = 0 gives 0. A started count of zero gives 0 instead of dividing, and the value is not
    // capped at three, as 9 / 3 gives 9.
    struct Case {
        int winned, started, stars;
    } cases[] = {{5, 2, 6}, {1, 2, 0}, {2, 2, 3}, {7, 0, 0}, {0, 3, 0}, {9, 3, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::StarValue(c.winned, c.started), c.stars) << c.winned << "/" << c.started;
}

// Levels 0 to 5 use the record at 0 and later ones the record at 10: level 6 is 6 away from the
// first and 4 from the second. Level 5 is a tie, kept by the record that was nearer before. The
// cases share one manager, so their order matters.
TEST_F(GameFlowTest, NearestRecordWinsPlayingUpwards) {
    GameManager* gm = MakeManager({Record(0, 1), Record(10, 2)});
    struct Case {
        int level, sections;
    } cases[] = {{0, 1}, {3, 1}, {5, 1}, {6, 2}, {9, 2}, {10, 2}, {40, 2}};
    for (const Case& c : cases) {
        gm->currentLevelIndex = c.level;
        EXPECT_EQ(gm->GetCurrentLevelCount(), c.sections) << "level " << c.level;
    }
}

// The order left by one lookup carries into the next, so the answer for a tie depends on the level
// asked for before: level 5 gives 1 section when reached from below and 2 here.
TEST_F(GameFlowTest, TieGoesToThePreviouslyNearerRecord) {
    GameManager* gm = MakeManager({Record(0, 1), Record(10, 2)});
    gm->currentLevelIndex = 7;
    EXPECT_EQ(gm->GetCurrentLevelCount(), 2);
    // Level 5 is as far from both; coming down from 7 the 10-record is first and keeps it.
    gm->currentLevelIndex = 5;
    EXPECT_EQ(gm->GetCurrentLevelCount(), 2);
}

// Both records are 3 away from level 5 and no earlier lookup has ordered them, so the authored
// order decides. Each manager keeps its own list.
TEST_F(GameFlowTest, FirstLoadTieGoesToTheRecordAuthoredFirst) {
    GameManager* gm = MakeManager({Record(8, 2), Record(2, 1)});
    gm->currentLevelIndex = 5;
    EXPECT_EQ(gm->GetCurrentLevelCount(), 2);
    GameManager* other = MakeManager({Record(2, 1), Record(8, 2)});
    other->currentLevelIndex = 5;
    EXPECT_EQ(other->GetCurrentLevelCount(), 1);
}

// Level -4 is 9, 4 and 24 away from the three records, so the one at 0 wins although it is
// authored second. Level 1000 is nearest to the record at 20.
TEST_F(GameFlowTest, IndicesOutsideTheRecordsUseTheOuterRecords) {
    GameManager* gm = MakeManager({Record(5, 2), Record(0, 1), Record(20, 3)});
    gm->currentLevelIndex = -4;
    EXPECT_EQ(gm->GetCurrentLevelCount(), 1);
    gm->currentLevelIndex = 1000;
    EXPECT_EQ(gm->GetCurrentLevelCount(), 3);
}

// Around level 5 the distances compared are 3 and 3, 1 and 3, then 4 and 1. The result is only the
// sign, so the last is 1 and not 3.
TEST(LevelsSectionInfoComparableTest, ComparesDistances) {
    LevelsSectionInfoComparable cmp(5);
    EXPECT_EQ(cmp.Compare(Record(2, 1), Record(8, 1)), 0);
    EXPECT_EQ(cmp.Compare(Record(4, 1), Record(8, 1)), -1);
    EXPECT_EQ(cmp.Compare(Record(9, 1), Record(6, 1)), 1);
}

// [SECTION] level lifecycle

struct Screens {
    UIManager* ui = nullptr;
    GameObject *start = nullptr, *ingame = nullptr, *complete = nullptr, *fail = nullptr;
    std::vector<GameObject*> stars;
    Text* label = nullptr;
};

// Builds the panels, three stars and the level label under one object. Call it before the first
// frame, so that loading the level finds them. The pointers are valid until the world is cleared.
Screens MakeScreens(World& w) {
    Screens s;
    GameObject* go = w.CreateObject("UI");
    s.start = w.CreateObject("Start", go->transform());
    s.ingame = w.CreateObject("InGame", go->transform());
    s.complete = w.CreateObject("Complete", go->transform());
    s.fail = w.CreateObject("Fail", go->transform());
    for (int i = 0; i < 3; ++i) s.stars.push_back(w.CreateObject("Star", go->transform()));
    s.label = w.CreateObject("Label", go->transform())->AddComponent<Text>();
    s.ui = go->AddComponent<UIManager>();
    s.ui->start_Panel = s.start;
    s.ui->InGame_Panel = s.ingame;
    s.ui->complete_Panel = s.complete;
    s.ui->fail_Panel = s.fail;
    s.ui->Stars = s.stars;
    s.ui->t_LevelIndex = s.label;
    return s;
}

// The label counts from one while the index counts from zero.
TEST_F(GameFlowTest, FirstLaunchStartsAtLevelZero) {
    Screens s = MakeScreens(world);
    GameManager* gm = MakeManager();
    Frames(1);
    EXPECT_EQ(gm->currentLevelIndex, 0);
    EXPECT_EQ(s.label->text, "Level 1");
    EXPECT_TRUE(s.start->activeSelf());
    EXPECT_FALSE(gm->onGame);
    EXPECT_FALSE(gm->isLoading);
}

TEST_F(GameFlowTest, StoredLevelIndexIsReadAtCreation) {
    Settings::SetInt("LevelIndex", 12);
    GameManager* gm = MakeManager();
    EXPECT_EQ(gm->currentLevelIndex, 12);
    EXPECT_EQ(GameManager::_levelIndex(), 12);
}

// The store may hold any integer; the label once read "Level -2147483648" for the largest one.
TEST_F(GameFlowTest, AStoredLevelIndexOutsideTheLevelsIsReadAsTheNearestEnd) {
    // An index of 12 is shown as "Level 13", so the last label, "Level 10000", puts MaxLevelIndex
    // at 9999. Stored values beyond either end are limited when read, before the label adds one,
    // which keeps the largest int from overflowing.
    struct Case {
        int stored, index;
        const char* label;
    } cases[] = {{-1, 0, "Level 1"},
                 {std::numeric_limits<int>::min(), 0, "Level 1"},
                 {12, 12, "Level 13"},
                 {GameManager::MaxLevelIndex, GameManager::MaxLevelIndex, "Level 10000"},
                 {GameManager::MaxLevelIndex + 1, GameManager::MaxLevelIndex, "Level 10000"},
                 {std::numeric_limits<int>::max(), GameManager::MaxLevelIndex, "Level 10000"}};
    for (const Case& c : cases) {
        // Removes the manager and screens of the case before, since the stored value is read when
        // a manager is created.
        world.Clear();
        Settings::SetInt("LevelIndex", c.stored);
        Screens s = MakeScreens(world);
        GameManager* gm = MakeManager();
        Frames(1);
        EXPECT_EQ(gm->currentLevelIndex, c.index) << "stored " << c.stored;
        EXPECT_EQ(s.label->text, c.label) << "stored " << c.stored;
        // Drops the cached index, so that GetLevelIndex() has to read the store again and apply
        // the limits itself.
        gm->OnCached = false;
        EXPECT_EQ(gm->GetLevelIndex(), c.index) << "stored " << c.stored;
        EXPECT_EQ(Settings::GetInt("LevelIndex", 0), c.stored) << "reading changes nothing stored";
    }
    world.Clear();
    Settings::SetInt("LevelIndex", std::numeric_limits<int>::max());
    EXPECT_EQ(GameManager::_levelIndex(), GameManager::MaxLevelIndex) << "read without a game manager";
}

// Starts one below the maximum. The first pass moves from 9998 to 9999, and the second wins the
// last level and must stay there, both in memory and in the store.
TEST_F(GameFlowTest, ContinuingFromTheLastLevelPlaysItAgain) {
    Settings::SetInt("LevelIndex", GameManager::MaxLevelIndex - 1);
    Screens s = MakeScreens(world);
    GameManager* gm = MakeManager();
    Frames(1);
    for (int i = 0; i < 2; ++i) {
        gm->StartGame();
        gm->Win(3, 0);
        gm->NextLevel();
        EXPECT_EQ(gm->currentLevelIndex, GameManager::MaxLevelIndex);
        EXPECT_EQ(Settings::GetInt("LevelIndex", 0), GameManager::MaxLevelIndex);
        EXPECT_EQ(s.label->text, "Level 10000");
    }
}

// The second touch arrives while the game is running and must not start it again, so a single
// play_started event is expected.
TEST_F(GameFlowTest, FirstTouchOutsideTheInterfaceStartsPlayOnce) {
    Screens s = MakeScreens(world);
    GameManager* gm = MakeManager();
    Frames(1);
    Touch::FeedDown(0, Vector2(500, 900));
    Frames(1);
    EXPECT_TRUE(gm->onGame);
    EXPECT_TRUE(gm->IsGameStarted);
    EXPECT_TRUE(s.ingame->activeSelf());
    EXPECT_FALSE(s.start->activeSelf());
    Touch::FeedUp(0, Vector2(500, 900));
    Touch::FeedDown(0, Vector2(500, 900));
    Frames(1);
    EXPECT_EQ(trace.Events("play_started").size(), 1u);
}

TEST_F(GameFlowTest, TouchOverTheInterfaceDoesNotStartPlay) {
    MakeScreens(world);
    GameObject* canvasGo = world.CreateObject("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* button = world.CreateObject("Button", canvasGo->transform());
    auto* rt = button->AddComponent<RectTransform>();
    // The button fills the canvas, so the same point that starts play in the test above now lies
    // on the interface.
    rt->SetStretch();
    button->AddComponent<Image>();
    GameManager* gm = MakeManager();
    Frames(1);
    Touch::FeedDown(0, Vector2(500, 900));
    Frames(1);
    EXPECT_FALSE(gm->onGame);
    EXPECT_FALSE(gm->IsGameStarted);
}

// Win() shows nothing by itself: the confetti comes one frame later, and the completed panel after
// 3 s, which is 180 frames. One frame and then 178 more make 179, so the panel is still hidden
// until the next.
TEST_F(GameFlowTest, WinShowsConfettiNextFrameAndCompletedAfterTheWait) {
    Screens s = MakeScreens(world);
    GameObject* confetti = world.CreateObject("Confetti");
    GameManager* gm = MakeManager();
    gm->confit = confetti->AddComponent<ParticleSystem>();
    Frames(1);
    EXPECT_FALSE(confetti->activeSelf());
    gm->StartGame();
    gm->startedGuysCount = 2;
    gm->Win(3, 1);
    EXPECT_TRUE(gm->IsFinished);
    EXPECT_FALSE(gm->onGame);
    EXPECT_FALSE(confetti->activeSelf());
    Frames(1);
    EXPECT_TRUE(confetti->activeSelf());
    Frames(178);
    EXPECT_FALSE(s.complete->activeSelf());
    Frames(1);
    EXPECT_TRUE(s.complete->activeSelf());
    auto wins = trace.Events("win");
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]["wait"], 3.0);
    EXPECT_EQ(wins[0]["sound"], 1);
    ASSERT_EQ(GameAnalytic::v_LevelsProgressions.size(), 1u);
    EXPECT_EQ(GameAnalytic::v_LevelsProgressions[0].state, 2);
    // The progress record uses the index as it is, "Level 0", where the label on screen would say
    // "Level 1".
    EXPECT_EQ(GameAnalytic::v_LevelsProgressions[0].v_LevelName, "Level 0");
}

// The panel is due after 0.5 s, or 30 frames, and the stars 0.1 s later, or 6 more. The stars
// begin active, so seeing them hidden proves that the update has run: 0 of 2 guys left gives no
// stars.
TEST_F(GameFlowTest, StarsFollowTheCompletedPanelByATenthOfASecond) {
    Screens s = MakeScreens(world);
    GameManager* gm = MakeManager();
    Frames(1);
    gm->StartGame();
    gm->startedGuysCount = 2;
    gm->Win(0.5f, 0);  // no crowd: 0 guys left, 0 stars
    EXPECT_EQ(gm->winnedGuysCount, 0);
    Frames(30);
    ASSERT_TRUE(s.complete->activeSelf());
    for (GameObject* star : s.stars) EXPECT_TRUE(star->activeSelf()) << "stars are set 0.1 s after the panel";
    Frames(6);
    for (GameObject* star : s.stars) EXPECT_FALSE(star->activeSelf());
}

// The first Win() finishes the level. Later calls leave neither a trace event nor a progress
// record, so a level is reported once.
TEST_F(GameFlowTest, SecondWinAndLossAfterAWinAreIgnored) {
    GameManager* gm = MakeManager();
    Frames(1);
    gm->StartGame();
    gm->Win(3, 0);
    gm->Win(2, 2);
    gm->GameOver();
    EXPECT_EQ(trace.Events("win").size(), 1u);
    EXPECT_TRUE(trace.Events("game_over").empty());
    EXPECT_EQ(GameAnalytic::v_LevelsProgressions.size(), 1u);
}

TEST_F(GameFlowTest, GameOverTwiceQueuesOneRecordAndShowsFailedAfterASecond) {
    Screens s = MakeScreens(world);
    GameManager* gm = MakeManager();
    Frames(1);
    gm->StartGame();
    gm->GameOver();
    gm->GameOver();
    ASSERT_EQ(GameAnalytic::v_LevelsProgressions.size(), 1u);
    EXPECT_EQ(GameAnalytic::v_LevelsProgressions[0].state, 3);
    // A loss does not set IsFinished, so that flag is not what stops the second GameOver() from
    // queuing another record.
    EXPECT_FALSE(gm->IsFinished);
    // The failed panel waits 1 s, which is 60 frames: still hidden after 59 and shown on the next.
    Frames(59);
    EXPECT_FALSE(s.fail->activeSelf());
    Frames(1);
    EXPECT_TRUE(s.fail->activeSelf());
}

TEST_F(GameFlowTest, NextLevelStoresTheIndexAndQueuesItsStart) {
    Screens s = MakeScreens(world);
    GameManager* gm = MakeManager();
    Frames(1);
    gm->StartGame();
    gm->Win(3, 0);
    gm->NextLevel();
    EXPECT_EQ(gm->currentLevelIndex, 1);
    // The odd default of -9 would show up if nothing had been stored.
    EXPECT_EQ(Settings::GetInt("LevelIndex", -9), 1);
    EXPECT_EQ(s.label->text, "Level 2");
    // The first record is the win of level 0 and the second the start of level 1, which
    // NextLevel() queues itself.
    ASSERT_EQ(GameAnalytic::v_LevelsProgressions.size(), 2u);
    EXPECT_EQ(GameAnalytic::v_LevelsProgressions[1].state, 1);
    EXPECT_EQ(GameAnalytic::v_LevelsProgressions[1].v_LevelName, "Level 1");
    EXPECT_FALSE(gm->IsFinished);
    EXPECT_FALSE(gm->onGame);
    EXPECT_TRUE(s.start->activeSelf());
}

TEST_F(GameFlowTest, RestartKeepsTheIndexAndQueuesNothing) {
    Settings::SetInt("LevelIndex", 4);
    GameManager* gm = MakeManager();
    Frames(1);
    gm->StartGame();
    gm->GameOver();
    // Drops the record queued by GameOver(), so that the check below speaks of Restart() alone.
    GameAnalytic::v_LevelsProgressions.clear();
    gm->Restart();
    EXPECT_EQ(gm->currentLevelIndex, 4);
    EXPECT_TRUE(GameAnalytic::v_LevelsProgressions.empty());
    EXPECT_FALSE(gm->IsGameStarted);
}

// Stepping back from level 0 stores -1 unchanged. The lower limit applies when a stored index is
// read, so a manager created afterwards would begin at 0.
TEST_F(GameFlowTest, PreviousLevelHasNoLowerBound) {
    GameManager* gm = MakeManager();
    Frames(1);
    gm->LoadPreviewsLevel();
    EXPECT_EQ(gm->currentLevelIndex, -1);
    EXPECT_EQ(Settings::GetInt("LevelIndex", 0), -1);
    EXPECT_TRUE(GameAnalytic::v_LevelsProgressions.empty());
}

// With an empty list, loading must still come to an end, or isLoading would stay set, and the
// section count falls back to 0.
TEST_F(GameFlowTest, NoRecordsIsRefusedWithoutCrashing) {
    GameManager* gm = MakeManager({});
    Frames(2);
    EXPECT_FALSE(gm->isLoading);
    EXPECT_EQ(gm->GetCurrentLevelCount(), 0);
}

}  // namespace
}  // namespace burrow::testing
