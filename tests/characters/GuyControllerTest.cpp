// The guy: idle removal, one death per life, the fight on contact, edge avoidance, the line of
// sight of the enemy search, holes, duplication at gates and the reset of a pooled instance.
#include <gtest/gtest.h>

#include <algorithm>

#include "CharactersTestKit.h"
#include "characters/GuyAnimation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/TweenAnimation.h"
#include "level_elements/ExitHole.h"
#include "level_elements/Multiplicator.h"

namespace burrow::testing {
namespace {

// Takes guys through spawning, steering, gates, holes, death and reuse in a world stepped by hand.
// Bare guys, without body or model, serve the tests of the search and edge queries; the others
// come from SpawnGuy and run their whole behaviour over frames. Gravity is mostly turned off so
// that only the force under test moves a guy. A death or a new copy reaches the crowd's count at
// the next frame, so tests call Frame before reading guysCount. Many add a second guy, because the
// level is lost once the crowd is empty.
class GuyTest : public CharactersTest {
protected:
    // A bare guy (no body, no model) for the query rules, at `pos`.
    GuyController* BareGuy(Vector2 pos) {
        GameObject* go = world.CreateObject("BareGuy");
        go->transform()->SetPosition(Vector3(pos, 0.0f));
        GuyController* g = go->AddComponent<GuyController>();
        g->GroundMask.value = Project::GetMask({"Field"});
        // This must match the layer BareEnemy gives its object, or the guy's search has nothing to
        // find.
        g->detectMask.value = Project::GetMask({"Enemies"});
        return g;
    }
    // A bare enemy with a collider on the enemies' layer, inside a crowd at `pos`.
    EnemeyController* BareEnemy(Vector2 pos) {
        GameObject* holder = world.CreateObject("BareCrowd");
        holder->transform()->SetPosition(Vector3(pos, 0.0f));
        // The crowd is on the parent before the enemy's doStart runs; tests later reach it through
        // e->enemeyCrowd.
        holder->AddComponent<EnemeyCrowd>();
        GameObject* go = world.CreateObject("BareEnemy", holder->transform());
        go->layer = Project::LayerIndex("Enemies");
        go->tag = "BadGuy";
        go->AddComponent<CircleCollider2D>()->SetRadius(0.12f);
        EnemeyController* e = go->AddComponent<EnemeyController>();
        e->doStart();
        return e;
    }
    // The gate gets no position or collider, since tests hand it straight to DoDublicate. Count is
    // the total factor: 3 turns one guy into three, so two are made. It is set before
    // InitiateComponent is called.
    Multiplicator* Gate(int count) {
        Multiplicator* m = world.CreateObject("Gate")->AddComponent<Multiplicator>();
        m->Count = count;
        m->InitiateComponent();
        return m;
    }
};

// [SECTION] idle removal

struct IdleCase {
    const char* name;
    float distance;  // from the crowd's progress point, along x
    bool finished;
    bool removed;
};

class IdleRemovalTest : public GuyTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleRemovalTest, StandingFarBehindForThreeSeconds) {
    const IdleCase c = GetParam();
    physics->SetGravity(Vector2(0.0f));
    GuyController* anchor = SpawnGuy(Vector2(0.0f, 0.0f));  // keeps the crowd alive
    GuyController* g = SpawnGuy(Vector2(c.distance, 0.0f));
    gm->IsFinished = c.finished;
    // 2.9 s and then 0.25 s more make 3.15 s, so the checks lie on both sides of the three-second
    // limit.
    Seconds(2.9f);
    EXPECT_FALSE(g->isDeath);
    Seconds(0.25f);
    EXPECT_EQ(g->isDeath, c.removed);
    EXPECT_FALSE(anchor->isDeath);
    if (!c.removed) {
        // For a guy that is kept the timer must stand at zero, not merely below the limit, or
        // leftover time would shorten its next wait.
        EXPECT_EQ(g->timeDestoryIdle, 0.0f);
    }
    // Removal is silent: no sound and no pulse.
    EXPECT_EQ(Plays("Smash") + Plays("Hit"), 0);
    EXPECT_EQ(Haptic(HapticKind::Rigid), 0);
}

// Removal starts beyond 4.4, not at it: the guy at exactly 4.4 stays and the one at 5.0 goes. Once
// the level has finished, even the far one stays.
INSTANTIATE_TEST_SUITE_P(Cases, IdleRemovalTest,
                         ::testing::Values(IdleCase{"Far", 5.0f, false, true}, IdleCase{"Exactly", 4.4f, false, false},
                                           IdleCase{"Near", 1.0f, false, false},
                                           IdleCase{"FarAfterTheLevelEnded", 5.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuyTest, AMovingGuyFarBehindIsKept) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(0.0f, 0.0f));
    // Already farther out than the 5.0 that gets a standing guy removed, so only its movement can
    // save it.
    GuyController* g = SpawnGuy(Vector2(-6.0f, 0.0f));
    for (int i = 0; i < 240; ++i) {
        // Set anew every frame, because the guy's own steering and drag would otherwise change the
        // speed.
        g->m_Rigid->SetVelocity(Vector2(0.0f, -1.5f));  // walking away from the crowd
        Frame();
    }
    EXPECT_TRUE(g->isMoving);
    EXPECT_FALSE(g->isDeath);
    EXPECT_EQ(g->timeDestoryIdle, 0.0f);
}

// [SECTION] death

TEST_F(GuyTest, ASecondDeathInOneLifeCostsNothing) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(1.0f, 0.0f));
    GuyController* g = SpawnGuy(Vector2(0.0f, 0.0f));
    Frame();
    // Counted after a frame and before the deaths, so the later check measures only what this guy
    // gives back.
    const int freeGuys = crowd->GuyPool()->countInactive();
    g->DoDestroy(true, 0);
    g->DoDestroy(true, 0);  // a hazard and the contact in the same step
    // The different last argument makes the Hit check below meaningful: a repeated death must not
    // add another kind of sound either.
    g->DoDestroy(true, 1);
    Frame();
    EXPECT_TRUE(g->isDeath);
    EXPECT_FALSE(g->gameObject->activeSelf());
    // Exactly one more. Returning the guy twice would let the pool hand the same instance to two
    // users.
    EXPECT_EQ(crowd->GuyPool()->countInactive(), freeGuys + 1);
    EXPECT_EQ(redSplats->countActive(), 1);
    EXPECT_EQ(Plays("Smash"), 1);
    EXPECT_EQ(Plays("Hit"), 0);
    EXPECT_EQ(Haptic(HapticKind::Rigid), 1);
    EXPECT_EQ(crowd->guysCount(), 1);
}

TEST_F(GuyTest, TheSplatIsLeftWhereTheVisualBodyIs) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(1.0f, 0.0f));
    GuyController* g = SpawnGuy(Vector2(0.5f, 2.0f));
    g->FallAnimation->transform->SetLocalPosition(Vector3(0.1f, 0.0f, 0.2f));  // mid-fall
    // Read before the death, since the guy then goes back to its pool and its body may be put back
    // in place.
    Vector3 body = g->FallAnimation->transform->position();
    g->DoDestroy(false, 0);
    ASSERT_EQ(redSplats->countActive(), 1);
    GameObject* splat = nullptr;
    // The splat is looked for among the root objects, so it must not hang below the guy, which is
    // switched off on death. Splats waiting in the pool are inactive and are skipped.
    for (GameObject* r : world.roots())
        if (r->GetComponent<BloodSplate>() && r->activeInHierarchy()) splat = r;
    ASSERT_NE(splat, nullptr);
    EXPECT_NEAR(glm::length(splat->transform()->position() - body), 0.0f, 1e-5f);
}

TEST_F(GuyTest, AGuyAndAnEnemyThatTouchDieTogether) {
    EnemeyCrowd* enemies = MakeEnemyCrowd(Vector3(0.0f, 1.5f, 0.0f), 1);
    Frame();  // in view: the crowd fills
    ASSERT_EQ(enemies->enemeysCount(), 1);
    EnemeyController* e = enemies->enemeys[0];
    SpawnGuy(Vector2(3.0f, -3.0f));  // a second guy far away keeps the crowd alive
    // +y is down the course, so 0.6 lies above the enemy crowd at 1.5. Sharing the enemy's x makes
    // the fall end in contact.
    GuyController* g = SpawnGuy(Vector2(e->transform->position().x, 0.6f), true);  // falls onto the enemy
    // Stops at the frame of death, with 120 frames as the limit so that a miss fails the checks
    // instead of looping forever.
    for (int i = 0; i < 120 && !g->isDeath; ++i) Frame();
    EXPECT_TRUE(g->isDeath);
    EXPECT_TRUE(e->isDeath);
    EXPECT_FALSE(g->gameObject->activeSelf());
    EXPECT_FALSE(e->gameObject->activeSelf());
    // The enemy dies with the Hit sound and the pulse; the guy silently.
    EXPECT_EQ(Plays("Hit"), 1);
    EXPECT_EQ(Plays("Smash"), 0);
    EXPECT_EQ(Haptic(HapticKind::Rigid), 1);
    EXPECT_EQ(redSplats->countActive(), 1);
    EXPECT_EQ(blueSplats->countActive(), 1);
}

// [SECTION] steering

TEST_F(GuyTest, ALockedGuyFliesStraightAtItsTargetWithoutGravity) {
    EnemeyCrowd* enemies = MakeEnemyCrowd(Vector3(0.0f, -1.0f, 0.0f), 1);
    Frame();
    EnemeyController* e = enemies->enemeys[0];
    GuyController* g = SpawnGuy(Vector2(e->transform->position().x + 0.8f, -1.0f), true);
    // Locks the target directly, so the test doesn't depend on the search finding the enemy first.
    g->StartFight(e);
    Frame();
    EXPECT_EQ(g->m_Rigid->gravityScale(), 0.0f);
    for (int i = 0; i < 10; ++i) {
        Vector2 v = g->m_Rigid->velocity();
        EXPECT_LE(glm::length(v), g->MaxVelocityMagnitude + 1e-4f);
        Frame();
    }
    // The guy starts 0.8 to the right of the enemy, so flying at it means a negative x speed.
    EXPECT_LT(g->m_Rigid->velocity().x, 0.0f);  // toward the enemy on its left
}

TEST_F(GuyTest, AWallOfFieldBetweenGuyAndEnemyPreventsTheLock) {
    // The second pass is built 10 units to the right, because the guy and enemy of the first pass
    // are still in the world and must not be found by it.
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall" : "open");
        GuyController* g = BareGuy(Vector2(10.0f * wall, 0.0f));
        EnemeyController* e = BareEnemy(Vector2(10.0f * wall, 0.8f));
        e->enemeyCrowd->isIntantiated = true;  // stays as built
        // At y 0.4 the wall is halfway between the guy at 0 and the enemy at 0.8, across the line
        // of sight.
        if (wall) Wall(Vector2(10.0f, 0.4f), Vector2(1.0f, 0.1f));
        // The search is not called here; it has to run by itself within this time.
        Seconds(0.3f);
        EXPECT_EQ(g->Target != nullptr, !wall);
        EXPECT_EQ(g->isFighting, !wall);
        EXPECT_EQ(g->EnemeyCrowdTarget, wall ? nullptr : e->enemeyCrowd);
    }
}

// [SECTION] edge avoidance

struct EdgeCase {
    const char* name;
    bool upperLeft, upperRight, leftSide, rightSide;
    float push;  // expected x of EdgeAvoidingForce; 99 = left unchanged
};

class EdgeTest : public GuyTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, TheProbesDecideThePush) {
    const EdgeCase c = GetParam();
    GuyController* g = BareGuy(Vector2(0.0f));
    // With the default 8 radians the upper probes sit 0.099 above and 0.0146 either side of the
    // guy, close enough to overlap; small boxes beside them touch one without the other.
    if (c.upperLeft && c.upperRight) Wall(Vector2(0.0f, 0.115f), Vector2(0.06f, 0.01f));
    else if (c.upperLeft) Wall(Vector2(-0.045f, 0.099f), Vector2(0.02f, 0.02f));
    else if (c.upperRight) Wall(Vector2(0.045f, 0.099f), Vector2(0.02f, 0.02f));
    if (c.leftSide) Wall(Vector2(-0.13f, 0.0f), Vector2(0.04f, 0.04f));
    if (c.rightSide) Wall(Vector2(0.13f, 0.0f), Vector2(0.04f, 0.04f));
    // A starting value of 3 is neither 15, -15 nor 0, so an untouched force can be told from one
    // that was set or cleared.
    g->EdgeAvoidingForce = Vector2(3.0f, 0.0f);
    // Meets the waiting time, so the single call below probes at once.
    g->detectTime = 0.2f;
    g->DetectEdge();
    EXPECT_EQ(g->LeftDetect, c.upperLeft);
    EXPECT_EQ(g->RightDetect, c.upperRight);
    EXPECT_EQ(g->LeftSideDetect, c.leftSide);
    EXPECT_EQ(g->RightSideDetect, c.rightSide);
    EXPECT_EQ(g->EdgeAvoidingForce.x, c.push == 99.0f ? 3.0f : c.push);
    EXPECT_EQ(g->EdgeAvoidingForce.y, 0.0f);
}

// One upper probe alone decides: left gives 15, right gives -15, whatever the sides touch. Only
// when both upper probes hit do the side probes choose, and the left one is asked first. So
// UpperLeftBeatsRightSide gives 15, while BothUpperRightSide gives -15.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeTest,
    ::testing::Values(EdgeCase{"UpperLeftOnly", true, false, false, false, 15.0f},
                      EdgeCase{"UpperRightOnly", false, true, false, false, -15.0f},
                      EdgeCase{"BothUpperLeftSide", true, true, true, false, 15.0f},
                      EdgeCase{"BothUpperRightSide", true, true, false, true, -15.0f},
                      EdgeCase{"BothUpperBothSidesLeftWins", true, true, true, true, 15.0f},
                      EdgeCase{"UpperLeftBeatsRightSide", true, false, false, true, 15.0f},
                      EdgeCase{"NothingLeavesItAlone", false, false, false, false, 99.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuyTest, EdgeProbesWaitForTwoTenthsOfStanding) {
    GuyController* g = BareGuy(Vector2(0.0f));
    Wall(Vector2(-0.045f, 0.099f), Vector2(0.02f, 0.02f));
    Frame();
    // The frame before may have added to the timer, so it is cleared to leave only what the next
    // call adds.
    g->detectTime = 0.0f;
    g->DetectEdge();  // one frame's worth is not enough
    EXPECT_FALSE(g->LeftDetect);
    g->isMoving = true;
    // Well over the 0.2 needed, so only isMoving can hold the probes back here.
    g->detectTime = 0.5f;
    g->DetectEdge();  // moving: the accumulator keeps growing
    EXPECT_FALSE(g->LeftDetect);
    EXPECT_GT(g->detectTime, 0.5f);
}

TEST_F(GuyTest, ThePushIsAddedToTheVelocityAndDecays) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(2.0f, 0.0f));
    GuyController* g = SpawnGuy(Vector2(0.0f, 0.0f));
    // Drag would take a part of the speed and blur the exact sum checked below.
    g->m_Rigid->SetDrag(0.0f);
    g->EdgeAvoidingForce = Vector2(15.0f, 0.0f);
    Frame();
    EXPECT_NEAR(g->m_Rigid->velocity().x, 15.0f * kDt, 1e-3f);
    // The speed gets the full push before the push shrinks. With a frame of 0.02 s, the speed
    // gains 15 * 0.02 = 0.3 and the push falls to 15 * 0.96 = 14.4. Shrinking first would give a
    // speed of 0.288 and fail the check above.
    EXPECT_NEAR(g->EdgeAvoidingForce.x, 15.0f * (1.0f - 2.0f * kDt), 1e-4f);
}

TEST_F(GuyTest, EveryEnabledGuyIsQueuedForEdgeDetectionOnce) {
    physics->SetGravity(Vector2(0.0f));
    GuyController* g = SpawnGuy(Vector2(0.0f));
    // The list is static and shared by all guys, so entries are matched on both the object and the
    // method.
    auto count = [&] {
        return std::count_if(GameManager::SecenceFireFuntions.begin(), GameManager::SecenceFireFuntions.end(),
                             [&](const Action& a) { return a.Is(g, &GuyController::DetectEdge); });
    };
    EXPECT_EQ(count(), 1);
    g->OnEnable();  // a second registration is refused
    EXPECT_EQ(count(), 1);
    // Switching off must take the entry out, or a guy resting in the pool would still be called
    // for edge detection.
    g->gameObject->SetActive(false);
    EXPECT_EQ(count(), 0);
}

// [SECTION] holes

TEST_F(GuyTest, AHoleWithoutExitKillsWithTheSmashSoundWhenTheFallEnds) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(2.0f, 0.0f));
    GuyController* g = SpawnGuy(Vector2(0.0f));
    Frame();
    // A null exit means the fall ends in death; the call still returns true because the fall has
    // started.
    EXPECT_TRUE(g->Teleport(nullptr));
    EXPECT_FALSE(g->Teleport(nullptr));  // already falling
    EXPECT_EQ(Plays("Jump"), 1);
    Frame();
    EXPECT_TRUE(g->isFaliling);
    // Long enough for the fall to finish; death comes at its end, not at the Teleport call.
    Seconds(0.6f);
    EXPECT_TRUE(g->isDeath);
    EXPECT_EQ(Plays("Smash"), 1);
}

TEST_F(GuyTest, AnExitHoleReleasesTheGuyWithItsVisualBodyBack) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(2.0f, 0.0f));
    GameObject* exitGo = world.CreateObject("Exit");
    exitGo->transform()->SetPosition(Vector3(-1.0f, 3.0f, 0.0f));
    ExitHole* exit = exitGo->AddComponent<ExitHole>();
    exit->AvCount = 0;  // crowded: nobody comes out yet
    GuyController* g = SpawnGuy(Vector2(0.0f));
    Frame();
    // The exit itself sends the guy into its fall and holds it until there is room.
    exit->AddTraveledGuy(g);
    EXPECT_TRUE(g->isInHole);
    Seconds(0.6f);
    // The end of the fall and the release are separate states: isFaliling clears first, while
    // isInHole stays set until the exit lets the guy go.
    EXPECT_FALSE(g->isFaliling);
    EXPECT_TRUE(g->isInHole);  // waiting inside
    EXPECT_FALSE(g->isDeath);
    exit->AvCount = 10;
    Seconds(0.3f);
    EXPECT_FALSE(g->isInHole);
    EXPECT_EQ(g->ExitFallingHole, nullptr);
    EXPECT_NEAR(g->transform->position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(g->transform->position().y, 3.0f, 1e-5f);
    // Falling moves and shrinks the visual body. Without this reset the guy would come out
    // displaced or too small, though its root is in the right place.
    EXPECT_EQ(g->FallAnimation->transform->localPosition(), Vector3(0.0f));
    EXPECT_EQ(g->FallAnimation->transform->localScale(), Vector3(1.0f));
    EXPECT_EQ(g->ScaleAnimation->transform->localScale(), Vector3(1.0f));
}

// [SECTION] gates

TEST_F(GuyTest, EachGateMultipliesAGuyOnceAndItsCopiesNever) {
    physics->SetGravity(Vector2(0.0f));
    GuyController* g = SpawnGuy(Vector2(0.0f));
    Frame();
    Multiplicator* gate = Gate(3);
    EXPECT_TRUE(g->DoDublicate(gate));
    EXPECT_FALSE(g->DoDublicate(gate));
    Frame();
    ASSERT_EQ(crowd->guysCount(), 3);  // x3: the guy and two copies
    for (GuyController* copy : crowd->guys) {
        if (copy == g) continue;
        // A copy appears at the gate that made it. If it didn't already count that gate as passed,
        // it would be multiplied again at once and the crowd would grow without end.
        EXPECT_FALSE(copy->DoDublicate(gate));
        EXPECT_NEAR(glm::length(copy->transform->position() - g->transform->position()), 0.0f, 0.3f);
    }
    Multiplicator* other = Gate(2);
    // Remembering is per gate, so a new one works for any guy: a factor of 2 makes one copy,
    // taking 3 to 4.
    EXPECT_TRUE(crowd->guys.back()->DoDublicate(other));
    Frame();
    EXPECT_EQ(crowd->guysCount(), 4);
}

struct CapCase {
    int before;
    int gateCount;
    int after;
};

class CapTest : public GuyTest, public ::testing::WithParamInterface<CapCase> {};

// The limit is tested before copying and doesn't trim the result. From 199 a factor of 5 still
// makes all four copies, giving 203; from 200 nothing is made; from 198 a factor of 3 adds two and
// lands on 200.
TEST_P(CapTest, GatesStopAtTwoHundredGuys) {
    const CapCase c = GetParam();
    physics->SetGravity(Vector2(0.0f));
    crowd->ReCreate(c.before, false);
    Frame();
    ASSERT_EQ(crowd->guysCount(), c.before);
    GuyController* g = crowd->guys.front();
    Multiplicator* gate = Gate(c.gateCount);
    EXPECT_TRUE(g->DoDublicate(gate));  // accepted (and remembered) even when nothing is made
    // Looked up by the gate's id, which is what the guy stores, and not by pointer.
    EXPECT_NE(std::find(g->dublicatorsIds.begin(), g->dublicatorsIds.end(), gate->id), g->dublicatorsIds.end());
    Frame();
    EXPECT_EQ(crowd->guysCount(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapTest, ::testing::Values(CapCase{199, 5, 203}, CapCase{200, 5, 200}, CapCase{198, 3, 200}));

// [SECTION] pooled reuse

TEST_F(GuyTest, APooledGuyStartsEveryLifeFresh) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(3.0f, 0.0f));
    EnemeyCrowd* enemies = MakeEnemyCrowd(Vector3(5.0f, 0.0f, 0.0f), 1);
    Frame();
    GuyController* g = SpawnGuy(Vector2(0.0f));
    // A known value for the reset to restore, since the scale is set to 0 before this life ends.
    g->OrgGravity = 1.0f;
    Frame();
    // A life that ends mid-fight, inside a hole, pushing, weightless and with a gate behind it.
    g->StartFight(enemies->enemeys.front());
    g->isPushing = true;
    // Stands for a gate passed in the earlier life; no gate with this id is made here.
    g->dublicatorsIds.push_back(4242);
    g->Teleport(nullptr);
    Frame();
    g->m_Rigid->SetGravityScale(0.0f);
    g->timeDestoryIdle = 2.0f;
    g->DoDestroy(false, 0);
    Frame();
    // The next copy of a gate is the same instance, back from the pool.
    Multiplicator* gate = Gate(1);
    crowd->InstantiateGuy(1, Vector3(1.0f, 1.0f, 0.0f), Quaternion(1, 0, 0, 0), gate);
    // Everything below only means something if the pool gave back this very instance, so the test
    // stops here otherwise.
    ASSERT_TRUE(g->gameObject->activeSelf());
    EXPECT_FALSE(g->isDeath);
    EXPECT_FALSE(g->isFighting);
    EXPECT_FALSE(g->isInHole);
    EXPECT_FALSE(g->isFaliling);
    EXPECT_FALSE(g->isPushing);
    EXPECT_TRUE(g->isFar);
    EXPECT_EQ(g->Target, nullptr);
    EXPECT_EQ(g->EnemeyCrowdTarget, nullptr);
    EXPECT_EQ(g->ExitFallingHole, nullptr);
    EXPECT_EQ(g->timeDestoryIdle, 0.0f);
    EXPECT_EQ(g->guyCrowd, crowd);
    EXPECT_EQ(g->m_Rigid->gravityScale(), 1.0f);
    EXPECT_EQ(g->FallAnimation->transform->localPosition(), Vector3(0.0f));
    EXPECT_EQ(g->ScaleAnimation->transform->localScale(), Vector3(1.0f));
    // Starting at the new position keeps the jump from the place of death from being taken for
    // movement; the isMoving check after the next frame depends on it.
    EXPECT_EQ(g->LastPositionSmooth, Vector3(1.0f, 1.0f, 0.0f));
    // A gate an earlier life passed is not this guy's: only the new gate is remembered.
    EXPECT_EQ(std::find(g->dublicatorsIds.begin(), g->dublicatorsIds.end(), 4242), g->dublicatorsIds.end());
    EXPECT_NE(std::find(g->dublicatorsIds.begin(), g->dublicatorsIds.end(), gate->id), g->dublicatorsIds.end());
    Frame();
    EXPECT_FALSE(g->isMoving);
    // Leaving and coming back must end with one entry: none would leave the guy without edge
    // detection, and two would run it twice.
    EXPECT_EQ(std::count_if(GameManager::SecenceFireFuntions.begin(), GameManager::SecenceFireFuntions.end(),
                            [&](const Action& a) { return a.Is(g, &GuyController::DetectEdge); }),
              1);
}

TEST_F(GuyTest, TheRigHearsTheMovingAndPushingFlags) {
    physics->SetGravity(Vector2(0.0f));
    SpawnGuy(Vector2(2.0f, 0.0f));
    GuyController* g = SpawnGuy(Vector2(0.0f));
    g->isPushing = true;
    Frame();
    EXPECT_TRUE(g->guyAnimation->IsPushing);
    // Pushing and moving are passed on separately: this guy stands still, so its arms are held out
    // without the running flag.
    EXPECT_FALSE(g->guyAnimation->MoveAnimation);
    EXPECT_FALSE(g->guyAnimation->sword->activeSelf());
    g->isPushing = false;
    Frame();
    EXPECT_TRUE(g->guyAnimation->sword->activeSelf());
}

}  // namespace
}  // namespace burrow::testing
