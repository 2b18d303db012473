/*
 * Plays out the wall contest between a crowd and the boss, and the flight that follows a win, on a
 * platform built in code. Killing the final crowd opens the platform, a query then gathers the
 * pushers, and the difference between the boss's force and theirs moves the wall until one end
 * decides. The contest tests spawn guys first and kill the crowd after, because nothing starts
 * while an enemy lives. The boss tests reuse the same world but call the kick, wall and payout
 * methods directly. Results are read from the shared game manager, wallet, animator and sound
 * recordings.
 */
#include <cmath>
#include <limits>

#include "ElementsTestKit.h"
#include "characters/Boss.h"
#include "characters/BossEventTrigger.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "economy/UpgradeItem.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "level_elements/BossModule.h"
#include "level_elements/PushElevation.h"
#include "level_elements/WallBonus.h"

namespace burrow::testing {
namespace {

// A push platform built in code: the wall travels from y = 0 (guys' end) to y = 10 (boss's end)
// and starts at 5; the pusher box covers x -20 .. 20, y -6 .. 0. The boss stands at y = 12.
class PushPlatformTest : public ElementsTest {
public:
    void SetUp() override {
        ElementsTest::SetUp();
        RegisterBossComponents();
        // A real final crowd, far to the side so that none of its enemies meets a pusher.
        enemies = MakeElement<EnemeyCrowd>("EnemyCrowd", Vector3(100.0f, -50.0f, 0.0f));

        GameObject* bossGo = world.CreateObject("Boss");
        bossGo->transform()->SetPosition(Vector3(0, 12, 0));
        boss = bossGo->AddComponent<Boss>();
        boss->Pivot = bossGo->transform();
        animator = bossGo->AddComponent<Animator>();
        boss->guyAnimation = animator;

        GameObject* go = world.CreateObject("Platform");
        // The platform stays inactive until its points, boss and crowd are assigned, so that it is
        // never enabled with half of them missing.
        go->SetActive(false);
        push = go->AddComponent<PushElevation>();
        push->StartPoint = Point("Start", 0.0f);
        push->EndPoint = Point("End", 10.0f);
        push->PushCenterWall = Point("Wall", 5.0f);
        push->detectorTransform = Point("Detector", -3.0f);
        // The scale sets the size of the pusher box: 6 high around y = -3 gives -6 .. 0, and 40
        // wide around x = 0 gives -20 .. 20.
        push->detectorTransform->SetLocalScale(Vector3(40, 6, 1));
        push->boss = boss;
        push->finalEnemeyCrowd = enemies;
        go->SetActive(true);
        Frame();
        enemies->ReCreate(3);  // filled as the level build fills it, after the platform listens
    }
    Transform* Point(const char* name, float y) {
        Transform* t = world.CreateObject(name, push->transform)->transform();
        t->SetPosition(Vector3(0, y, 0));
        return t;
    }
    // Kills `n` enemies of the final crowd (all by default), then counts it as its refresh would.
    void KillFinalCrowd(int n = -1) {
        // Works on a copy of the list, so the loop does not depend on what a death does to the
        // crowd's own list.
        std::vector<EnemeyController*> all = enemies->enemeys;
        if (n >= 0) all.resize(static_cast<size_t>(n));
        for (EnemeyController* e : all) e->DoDestroy(false, 0);
        enemies->ReinstatiteComponents();
    }
    // Rows of ten, packed close enough that none strays from the crowd and idles away.
    void Pushers(int n) {
        // Eighty guys make eight rows, the last at y = -0.5 - 0.45 x 7 = -3.65, still inside the
        // pusher box that ends at -6.
        for (int i = 0; i < n; ++i)
            SpawnGuy(Vector2(-2.0f + 0.45f * static_cast<float>(i % 10), -0.5f - 0.45f * static_cast<float>(i / 10)));
    }
    // Runs until the contest is decided or `seconds` have passed; taps every `tapEvery` frames.
    void RunContest(float seconds, int tapEvery = 0) {
        int frames = static_cast<int>(seconds / kDt);
        for (int f = 0; f < frames && !push->isFinished; ++f) {
            // The test for tapEvery > 0 comes first because the default of 0 would otherwise
            // divide by zero in the remainder.
            if (tapEvery > 0 && f % tapEvery == 0) push->AddExternelPush();
            Frame();
        }
    }
    void PublicPushers(int n) { Pushers(n); }
    void SetDifficulty(DifficultyState d) { gm->currentLevelsSectionInfo.difficultyState = d; }

    EnemeyCrowd* enemies = nullptr;
    Boss* boss = nullptr;
    Animator* animator = nullptr;
    PushElevation* push = nullptr;
};

// One death out of three must not open the platform, even with thirty guys already in the box.
// Once the other two die the door opens at once, but the pushers are only found by a later query,
// hence the half second before they are checked.
TEST_F(PushPlatformTest, NothingStartsWhileTheFinalCrowdLivesEvenWithGuysOnThePlatform) {
    Pushers(30);
    KillFinalCrowd(1);
    ASSERT_EQ(enemies->enemeysCount(), 2);
    Seconds(1.0f);
    EXPECT_FALSE(push->isDoorOpened);
    EXPECT_FALSE(push->isFirstDetected);
    EXPECT_TRUE(push->pushingCharacters.empty());
    EXPECT_FLOAT_EQ(push->PushCenterWall->position().y, 5.0f);
    push->AddExternelPush();
    EXPECT_FLOAT_EQ(push->ExternelPush, 0.0f);  // a tap before the contest does nothing

    KillFinalCrowd();
    EXPECT_TRUE(push->isDoorOpened);
    EXPECT_EQ(Plays("Fail"), 0);
    Seconds(0.5f);
    EXPECT_TRUE(push->isFirstDetected);
    EXPECT_EQ(static_cast<int>(push->pushingCharacters.size()), 30);
    EXPECT_TRUE(boss->isPushing);
    EXPECT_TRUE(animator->GetBool("IsPushing"));
    EXPECT_TRUE(push->pushingCharacters.front()->isPushing);
}

// With a wall too heavy to move, the forces settle before anything is decided.
void SettledForces(PushPlatformTest& t, PushElevation* push, int pushers) {
    push->WallMass = 1e9f;
    push->FinishingForceMag = 0.0f;
    t.PublicPushers(pushers);
}

// Each pusher adds 0.2, so twenty give 4. The difficulty is left at its default, where the boss
// pushes with 10, and the net force is 10 - 4 = 6. The four seconds let the forces ease to these
// values.
TEST_F(PushPlatformTest, TwentyPushersPushWithTheirOwnForceWithoutAnUpgrade) {
    push->VirtStart();
    SettledForces(*this, push, 20);
    KillFinalCrowd();
    Seconds(4.0f);
    ASSERT_EQ(static_cast<int>(push->pushingCharacters.size()), 20);
    EXPECT_EQ(push->additionelCrowd, 0);
    EXPECT_NEAR(push->guysPushForce, 4.0f, 0.02f);
    EXPECT_NEAR(push->PushForce, 6.0f, 0.05f);
}

TEST_F(PushPlatformTest, ABoughtPushUpgradeOfFiveMakesTwentyPushersPushLikeTwentyFive) {
    // The key ends in the ID given to the line below, and the value 0 picks the first entry of its
    // items, the one with Count 5. It has to be stored before the platform looks up its upgrade.
    Settings::SetInt("ShopedItemIndex200", 0);
    GameObject* go = world.CreateObject("Upgrades");
    go->SetActive(false);
    UpgradesShop* line = go->AddComponent<UpgradesShop>();
    line->ID = 200;
    UpgradeItem item;
    item.Count = 5;
    line->UpgradeItems = {item};
    UpgradesShopManager* shops = go->AddComponent<UpgradesShopManager>();
    shops->upgradesShops = {line};
    go->SetActive(true);
    // Called again now that the shop exists, since the platform was already started in SetUp
    // without one.
    push->VirtStart();
    ASSERT_EQ(push->pushUpgradeItem, line);
    SettledForces(*this, push, 20);
    KillFinalCrowd();
    Seconds(4.0f);
    ASSERT_EQ(static_cast<int>(push->pushingCharacters.size()), 20);
    EXPECT_EQ(push->additionelCrowd, 5);
    // The upgrade counts as five more pushers without adding any guys: (20 + 5) x 0.2 = 5, which
    // leaves 10 - 5 = 5 for the boss.
    EXPECT_NEAR(push->guysPushForce, 5.0f, 0.02f);
    EXPECT_NEAR(push->PushForce, 5.0f, 0.05f);
}

TEST_F(PushPlatformTest, GuysThatLeadKickTheBossWithoutTapsByTheMarginAtTheCrossing) {
    SetDifficulty(DifficultyState::Easy);  // boss force 10
    Pushers(60);                           // guys' force 12
    KillFinalCrowd();
    float lastE = 0.0f, marginAtCrossing = 0.0f;
    for (int f = 0; f < 60 * 120 && !push->isFinished; ++f) {
        Frame();
        // Both values are overwritten every frame, so after the loop they hold those of the
        // deciding frame.
        lastE = push->pushEvaluation;
        marginAtCrossing = push->BossPushForce - push->guysPushForce;
        // Checked on every frame: the kick must come in the very frame that decides the contest,
        // neither earlier nor later.
        EXPECT_EQ(boss->isKicked, push->isFinished);
    }
    ASSERT_TRUE(push->isFinished);
    EXPECT_GT(lastE, 0.95f);
    EXPECT_TRUE(push->isWinnig);
    EXPECT_TRUE(boss->isKicked);
    EXPECT_EQ(Plays("Fail"), 0);
    EXPECT_LT(marginAtCrossing, 0.0f);
    // The kick distance is the size of the margin. With the forces settled at 10 and 12 the margin
    // is -2, and a boss standing at 12 is sent to 14.
    EXPECT_NEAR(boss->kick_ToPosition.y - boss->kick_FromPosition.y, std::fabs(marginAtCrossing), 1e-5f);
    EXPECT_FLOAT_EQ(boss->kick_FromPosition.y, 12.0f);
    // Decided: the wall stays where the kick left it.
    float y = push->PushCenterWall->position().y;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(push->PushCenterWall->position().y, y);
}

// Twelve units of force separate the sides, and a tap on every frame cannot close that gap. The
// wall must reach the guys' end, where the evaluation is close to 0, and the fail sound must play
// exactly once.
TEST_F(PushPlatformTest, ABossThatLeadsWinsEvenAgainstTaps) {
    SetDifficulty(DifficultyState::Hard);  // boss force 20
    Pushers(40);                           // guys' force 8
    KillFinalCrowd();
    float fillSeen = 0.0f;
    for (int f = 0; f < 60 * 120 && !push->isFinished; ++f) {
        push->AddExternelPush();
        Frame();
        // The boost is sampled after the frame, so the limit of 1.2 is checked on the value the
        // platform has updated, not on the one a tap has just left.
        fillSeen = std::max(fillSeen, push->ExternelPush);
    }
    ASSERT_TRUE(push->isFinished);
    EXPECT_LT(push->pushEvaluation, 0.02f);
    EXPECT_FALSE(push->isWinnig);
    EXPECT_FALSE(boss->isKicked);
    EXPECT_FALSE(boss->isPushing);
    EXPECT_EQ(Plays("Fail"), 1);
    EXPECT_FALSE(gm->onGame);
    EXPECT_FALSE(gm->IsFinished);  // lost, not won
    EXPECT_LE(fillSeen, 1.2f);
}

TEST_F(PushPlatformTest, TheBoostStaysWithinItsBoundsOnceTheContestRuns) {
    Pushers(50);
    KillFinalCrowd();
    Seconds(0.3f);  // the first query has found the pushers
    ASSERT_FALSE(push->pushingCharacters.empty());
    // One more frame after the pushers are found lets the boost reach its lower bound of 0.1
    // without any tap.
    Frame();
    EXPECT_GE(push->ExternelPush, 0.1f);
    for (int i = 0; i < 20; ++i) push->AddExternelPush();
    Frame();
    EXPECT_LE(push->ExternelPush, 1.2f);
}

TEST_F(PushPlatformTest, ResetPutsTheWallBackAndReleasesThePushers) {
    Pushers(80);
    KillFinalCrowd();
    Seconds(2.0f);
    ASSERT_FALSE(push->pushingCharacters.empty());
    // The pointer is taken before Reset empties the list, so that the guy's own flag can still be
    // checked afterwards.
    GuyController* g = push->pushingCharacters.front().get();
    // Set by hand because a contest still running has not made the boss fall; otherwise the check
    // that Reset clears the flag would prove nothing.
    boss->isFall = true;
    push->Reset();
    EXPECT_FLOAT_EQ(push->PushCenterWall->position().y, 5.0f);
    EXPECT_TRUE(push->pushingCharacters.empty());
    EXPECT_FALSE(g->isPushing);
    EXPECT_FALSE(boss->isPushing);
    EXPECT_FALSE(boss->isFall);
    EXPECT_TRUE(push->isDoorOpened);  // kept
}

// [SECTION] boss

class BossTest : public PushPlatformTest {};

// The force is read straight after each change of difficulty, with no restart between, so the boss
// must look the difficulty up on each call and not keep a value from its start.
TEST_F(BossTest, PushForceFollowsTheDifficulty) {
    struct Case {
        DifficultyState d;
        float force;
    };
    for (Case c : {Case{DifficultyState::Tutoriale, 10}, Case{DifficultyState::Easy, 10},
                   Case{DifficultyState::Meduime, 15}, Case{DifficultyState::Hard, 20}}) {
        SetDifficulty(c.d);
        EXPECT_FLOAT_EQ(boss->PushForce(), c.force) << DifficultyName(c.d);
    }
}

// The boss goes limp at half the distance, 10 + 4 x 0.5 = 12, and finishes at 92 percent of it, 10
// + 4 x 0.92 = 13.68. Positions are seen once a frame, so each upper bound leaves room for a step
// past the mark.
TEST_F(BossTest, AKickOfFourFromTenGoesLimpAtTwelveAndFinishesPastThirteenSixtyEight) {
    boss->transform->SetPosition(Vector3(0, 10, 0));
    gm->LevelBonus = 1.5f;
    boss->StartKick(4.0f);
    EXPECT_FLOAT_EQ(boss->kick_ToPosition.y, 14.0f);
    EXPECT_TRUE(boss->isKicked);
    // -1 means not seen yet; it works as a marker because the flight starts at 10 and goes up.
    float limpAt = -1.0f, finishedAt = -1.0f;
    for (int f = 0; f < 60 * 20 && finishedAt < 0.0f; ++f) {
        Frame();
        float y = boss->Pivot->position().y;
        if (limpAt < 0.0f && boss->IsDown) limpAt = y;
        if (boss->isFinished) finishedAt = y;
    }
    EXPECT_TRUE(animator->ConsumeTrigger("Ragdoll"));
    EXPECT_GE(limpAt, 12.0f);
    EXPECT_LT(limpAt, 12.2f);
    EXPECT_GE(finishedAt, 13.68f);
    EXPECT_LT(finishedAt, 13.9f);
    // The flight stops; the payout follows 0.5 s later.
    EXPECT_TRUE(gm->onGame);
    Seconds(0.4f);
    EXPECT_TRUE(gm->onGame);
    EXPECT_FLOAT_EQ(boss->Pivot->position().y, finishedAt);
    Seconds(0.2f);
    EXPECT_FALSE(gm->onGame);
    EXPECT_TRUE(gm->IsFinished);
    EXPECT_EQ(wallet->LevelCoins, 150);
}

TEST_F(BossTest, TheFlightStartsAtRestAndReachesKickSpeedAfterTheSlowMotion) {
    // A target 100 units away keeps the halfway and finishing points out of reach: the four
    // seconds cover only about 12.5 units.
    boss->StartKick(100.0f);
    Frame();
    float y0 = boss->Pivot->position().y;
    EXPECT_NEAR(y0, 12.0f, 0.01f);
    Seconds(3.0f);
    EXPECT_NEAR(animator->GetFloat("TimeScale"), 1.0f, 0.03f);
    float before = boss->Pivot->position().y;
    Seconds(1.0f);
    EXPECT_NEAR(boss->Pivot->position().y - before, 5.0f, 0.05f);  // the speed curve holds its end
    // With the default curve speed factor = t, the first 3 s cover 5 x 3 / 2.
    EXPECT_NEAR(before - 12.0f, 7.5f, 0.2f);
}

// The product has to be rounded as a float before it is truncated: 1.4f lies just under 1.4, so
// multiplying in double gives 139.999998 and would pay 139. At the top, 3.0e7 x 100 is above the
// int maximum and is held there, while negative and NaN bonuses pay 0.
TEST_F(BossTest, TheBonusPaysAHundredPerUnitTruncated) {
    struct Case {
        float bonus;
        int coins;
    };
    // Out of range bonuses pay within 0 ... the int maximum instead of wrapping.
    for (Case c : {Case{1.234f, 123}, Case{2.0f, 200}, Case{0.0f, 0}, Case{1.4f, 140}, Case{3.0e7f, 2147483647},
                   Case{-1.5f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        wallet->LevelCoins = 0;
        gm->onGame = true;
        gm->LevelBonus = c.bonus;
        boss->WinPayout();
        EXPECT_EQ(wallet->LevelCoins, c.coins) << c.bonus;
    }
}

TEST_F(BossTest, ABonusWallStopsTheBossOnceAndPaysAfterTheCrash) {
    GameObject* hit = world.CreateObject("Hit", boss->transform);
    hit->tag = "Boss";
    BossEventTrigger* trigger = hit->AddComponent<BossEventTrigger>();
    trigger->boss = boss;
    // The trigger was enabled when it was added, before it had a boss. Switching it off and on
    // runs its enabling code again with the boss set.
    trigger->OnDisable();
    trigger->OnEnable();
    GameObject* wallGo = world.CreateObject("WallBonus");
    WallBonus* wall = wallGo->AddComponent<WallBonus>();
    wall->bonus = 1.8f;
    wall->Pivot = world.CreateObject("Stop", wallGo->transform())->transform();
    // The stop is put off to the side at x = 3 to show that the boss takes only its height and
    // keeps its own x of 0.
    wall->Pivot->SetPosition(Vector3(3, 14.5f, 0));
    Collider2D* col = hit->AddComponent<BoxCollider2D>();

    boss->StartKick(10.0f);
    Seconds(0.5f);
    GameObject* other = world.CreateObject("Guy");
    other->tag = "GoodGuy";
    // This body has the trigger component too, so the tag alone can be the reason it is refused.
    other->AddComponent<BossEventTrigger>();
    wall->OnTriggerEnter2D(other->AddComponent<BoxCollider2D>());
    EXPECT_FALSE(wall->IsTriggired);  // wrong tag

    wall->OnTriggerEnter2D(col);
    EXPECT_TRUE(wall->IsTriggired);
    EXPECT_FLOAT_EQ(gm->LevelBonus, 1.8f);
    EXPECT_TRUE(boss->isOnWall);
    EXPECT_TRUE(boss->isFinished);
    EXPECT_FLOAT_EQ(boss->Pivot->position().y, 14.5f);
    EXPECT_FLOAT_EQ(boss->Pivot->position().x, 0.0f);
    EXPECT_TRUE(animator->ConsumeTrigger("Wall"));
    // The first "Wall" trigger was consumed just above, so a trigger found after this call could
    // only come from the second hit.
    boss->OnWall(wall->Pivot);  // a second hit changes nothing
    EXPECT_FALSE(animator->GetTrigger("Wall"));

    // Two seconds is well past the half second payout delay, which shows that the delay does not
    // start at the impact but at OnWallFinished.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(boss->Pivot->position().y, 14.5f);
    EXPECT_TRUE(gm->onGame);  // the payout waits for the crash animation's end
    boss->OnWallFinished();
    Seconds(0.6f);
    EXPECT_FALSE(gm->onGame);
    EXPECT_EQ(wallet->LevelCoins, 180);
}

}  // namespace
}  // namespace burrow::testing
