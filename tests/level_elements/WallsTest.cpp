/*
 * Runs the count wall, the push block and the cube through simulated frames and checks how they
 * count guys, when they open, move or burst, and when they pay coins or end the level. The wall
 * and the push block count by periodic queries over a box, so their tests place guys and then wait
 * for the next query. The block's movement tests switch that query off and set the pusher count by
 * hand, which separates counting from motion. The cube counts hits instead, and most of its tests
 * call the collision handler directly. Play must be on for the wall to count and for the block to
 * move.
 */
#include <algorithm>

#include "ElementsTestKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextLabel.h"
#include "level_elements/BlockPush.h"
#include "level_elements/CubeBlock.h"
#include "level_elements/Hole.h"
#include "level_elements/WallBlock.h"

namespace burrow::testing {
namespace {

// [SECTION] count wall

class WallTest : public ElementsTest {
protected:
    // The wall stands at y = 0 across the field; its box covers y -2.3 .. -0.3, x -5 .. 5.
    WallBlock* MakeWall(int doorCount) {
        WallBlock* wall = MakeElement<WallBlock>("Wall");
        // Set before any frame has run, so the first query already compares against this number.
        wall->DoorCount = doorCount;
        return wall;
    }
    // Until the next query has run.
    void NextQuery(float rate = 0.2f) { Seconds(rate + 2 * kDt); }
};

// Two counts are at work. _EnterdCrowdCount takes everyone in the box, here 9 + 3 = 12, and feeds
// the label, which is capped to "10/10". CrowdCount takes only those standing, here 9, and decides
// the opening, so the wall can read full and still be closed.
TEST_F(WallTest, NineOfTwelveStandingKeepItClosedAndATenthStandingOpensIt) {
    WallBlock* wall = MakeWall(10);
    std::vector<GuyController*> standing = SpawnRow(9, Vector2(-4, -0.8f), Vector2(1, 0));
    std::vector<GuyController*> running = SpawnRow(3, Vector2(-4.5f, -1.8f), Vector2(1, 0), Vector2(2, 0));
    NextQuery();
    EXPECT_EQ(wall->_EnterdCrowdCount, 12);
    EXPECT_EQ(wall->CrowdCount, 9);
    EXPECT_EQ(wall->countText->text, "10/10");
    EXPECT_FALSE(wall->IsOpened);
    EXPECT_TRUE(wall->wallCollider->enabled());
    EXPECT_TRUE(gm->onGame);

    // Stopping one runner makes it the tenth to stand. The loop leaves time for a later query to
    // notice and ends as soon as the wall opens.
    running[0]->GetComponent<Rigidbody2D>()->SetVelocity(Vector2(0, 0));
    for (int f = 0; f < 90 && !wall->IsOpened; ++f) Frame();
    ASSERT_TRUE(wall->IsOpened);
    // At least ten rather than exactly ten, since the other runners may also have come to a stand
    // by then.
    EXPECT_GE(wall->CrowdCount, 10);
    EXPECT_FALSE(wall->wallCollider->enabled());
    EXPECT_EQ(Plays("DestroyWall"), 1);
    EXPECT_EQ(Plays("KeyCollected"), 0);
    // Opening and paying are separate steps: the collider goes at once, while the coins and their
    // sound follow about half a second later.
    EXPECT_EQ(wallet->LevelCoins, 0);
    Seconds(0.55f);
    EXPECT_EQ(Plays("KeyCollected"), 1);
    EXPECT_EQ(wallet->LevelCoins, 50);
    // Open for good: nothing counts or pays again.
    int counted = wall->_EnterdCrowdCount;
    // A second spans several query intervals, so a wall that still counted or paid would show it
    // here.
    Seconds(1.0f);
    EXPECT_EQ(wall->_EnterdCrowdCount, counted);
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_TRUE(gm->onGame);
}

TEST_F(WallTest, TheLabelNeverShowsMoreThanTheDoorCount) {
    WallBlock* wall = MakeWall(10);
    EXPECT_EQ(wall->countText->text, "0/10");
    SpawnRow(8, Vector2(-4, -0.8f), Vector2(1, 0));
    SpawnRow(7, Vector2(-4, -1.8f), Vector2(1, 0));
    NextQuery();
    // 8 + 7 = 15 guys are in the box, and the label shows the smaller of 15 and 10.
    EXPECT_EQ(wall->_EnterdCrowdCount, 15);
    EXPECT_EQ(wall->countText->text, "10/10");
    EXPECT_TRUE(wall->IsOpened);
}

// One crowd layout: atWall guys stand inside the wall's box and elsewhere guys stand outside it.
// The level is lost when those at the wall are the entire crowd and too few to open it, because
// nobody is left to join them.
struct LossCase {
    int atWall;
    int elsewhere;
    bool lost;
};

class WallLossTest : public WallTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(WallLossTest, StandingGuysThatAreTheWholeCrowdLoseTheLevel) {
    const LossCase c = GetParam();
    WallBlock* wall = MakeWall(10);
    SpawnRow(c.atWall, Vector2(-4, -0.8f), Vector2(1, 0));
    SpawnRow(c.elsewhere, Vector2(-2, 3), Vector2(1, 0));
    NextQuery();
    EXPECT_EQ(wall->CrowdCount, c.atWall);
    EXPECT_FALSE(wall->IsOpened);
    EXPECT_EQ(gm->onGame, !c.lost);
}

// With 3 and 1 the fourth guy could still come, so play goes on. With 9 and 0 the tenth can never
// arrive. With 0 and 2 nobody stands at the wall, so there is nothing to lose yet.
INSTANTIATE_TEST_SUITE_P(Loss, WallLossTest,
                         ::testing::Values(LossCase{3, 0, true}, LossCase{3, 1, false}, LossCase{9, 0, true},
                                           LossCase{0, 2, false}));

TEST_F(WallTest, AWallLosesTheLevelOnceTheCrowdIsEmpty) {
    MakeWall(10);
    // This guy stands outside the box and keeps the crowd from being empty, so the first query
    // must leave play on.
    GuyController* g = SpawnGuy(Vector2(0, 3));
    NextQuery();
    ASSERT_TRUE(gm->onGame);
    crowd->GuyPool()->Return(g->gameObject);
    crowd->ReinstatiteComponents();  // the crowd refreshes with nobody; put play back to see the wall
    gm->onGame = true;
    // One frame is enough: the loss on an empty crowd must not wait for another full query
    // interval.
    Frame();
    EXPECT_FALSE(gm->onGame);
}

TEST_F(WallTest, NothingIsCountedOutsidePlay) {
    // Three guys standing at a door for two would open it during play, so only the onGame flag
    // keeps it closed here.
    WallBlock* wall = MakeWall(2);
    gm->onGame = false;
    SpawnRow(3, Vector2(-1, -0.8f), Vector2(1, 0));
    Seconds(1.0f);
    EXPECT_EQ(wall->_EnterdCrowdCount, 0);
    EXPECT_FALSE(wall->IsOpened);
}

TEST_F(WallTest, CollidersWithoutAGuyAreNotCounted) {
    WallBlock* wall = MakeWall(10);
    // Without a living guy the wall would end the level for an empty crowd, and the last
    // expectation would fail for another reason.
    SpawnGuy(Vector2(0, 3));
    GameObject* rock = world.CreateObject("Rock");
    rock->layer = Project::LayerIndex("Guys");
    rock->transform()->SetPosition(Vector3(0, -1, 0));
    rock->AddComponent<BoxCollider2D>();
    NextQuery();
    // The rock is on the guys' layer and inside the box, so the query does find something. The
    // count stays 0 because it goes by guys and not by colliders.
    EXPECT_TRUE(wall->isDetected);
    EXPECT_EQ(wall->_EnterdCrowdCount, 0);
    EXPECT_TRUE(gm->onGame);
}

// [SECTION] push block

class PushTest : public ElementsTest {
protected:
    // Block at the origin, destination and hole 3 higher; the box is widened to x -4 .. 4,
    // y -2.3 .. -0.3 so running guys stay in it for a while.
    BlockPush* MakePush(int blockCount) {
        BlockPush* push = MakeElement<BlockPush>("PushBlock");
        push->BlockCount = blockCount;
        push->detectorTransform->SetLocalScale(Vector3(8, 2, 1));
        return push;
    }
    // One query interval plus two frames of margin, so the query has run whatever the rounding of
    // the frame times.
    void NextQuery() { Seconds(0.2f + 2 * kDt); }
    static int Pushing(const std::vector<GuyController*>& guys) {
        return static_cast<int>(std::count_if(guys.begin(), guys.end(), [](GuyController* g) { return g->isPushing; }));
    }
};

// A moving guy that has not pushed before counts only from the ninth place in the query result.
// Eight of the nine are passed over and the last one counts.
TEST_F(PushTest, OfNineMovingNewcomersOnlyTheNinthCounts) {
    BlockPush* push = MakePush(10);
    std::vector<GuyController*> guys;
    for (int row = 0; row < 3; ++row) {
        // The rows lie at y -1.9, -1.3 and -0.7. At speed 2 the guys travel roughly half a unit
        // before the query, so all nine are still in the box.
        auto r = SpawnRow(3, Vector2(-3.5f, -1.9f + 0.6f * row), Vector2(0.7f, 0), Vector2(2, 0));
        guys.insert(guys.end(), r.begin(), r.end());
    }
    NextQuery();
    ASSERT_EQ(push->_EnterdCrowdCount, 9);
    EXPECT_EQ(push->CrowdCount, 1);
    EXPECT_EQ(Pushing(guys), 1);
    ASSERT_EQ(push->GuyControllers.size(), 9u);
    // GuyControllers holds everyone the query found, in order, so index 8 is the ninth.
    // EnteredGuyControllers holds just those that count as pushers.
    EXPECT_TRUE(push->GuyControllers[8]->isPushing);
    EXPECT_EQ(push->EnteredGuyControllers, (std::vector<Ref<GuyController>>{push->GuyControllers[8]}));
    EXPECT_FALSE(push->IsPushing);
}

TEST_F(PushTest, StandingGuysCountAndAGuyThatPushedOnceKeepsCountingWhileMoving) {
    BlockPush* push = MakePush(10);
    GuyController* g = SpawnGuy(Vector2(-3.5f, -1.3f));
    NextQuery();
    ASSERT_EQ(push->CrowdCount, 1);
    ASSERT_TRUE(g->isPushing);
    // Without drag the guy keeps its speed. In 0.4 s it goes from x -3.5 to about -2.7, still
    // inside the box, and at least one query sees it moving.
    g->GetComponent<Rigidbody2D>()->SetDrag(0.0f);
    g->GetComponent<Rigidbody2D>()->SetVelocity(Vector2(2, 0));
    Seconds(0.4f);
    ASSERT_TRUE(g->isMoving);
    EXPECT_EQ(push->CrowdCount, 1);
    EXPECT_TRUE(g->isPushing);
    // Gone from the box: released at the next query.
    g->transform->SetPosition(Vector3(0, 3.5f, 0));
    g->GetComponent<Rigidbody2D>()->SetVelocity(Vector2(0, 0));
    NextQuery();
    EXPECT_EQ(push->CrowdCount, 0);
    EXPECT_FALSE(g->isPushing);
}

TEST_F(PushTest, FromTheNinthGuyOnEveryGuyCounts) {
    BlockPush* push = MakePush(10);
    std::vector<GuyController*> guys;
    for (int row = 0; row < 3; ++row) {
        auto r = SpawnRow(4, Vector2(-3.5f, -1.9f + 0.6f * row), Vector2(0.6f, 0), Vector2(2, 0));
        guys.insert(guys.end(), r.begin(), r.end());
    }
    NextQuery();
    ASSERT_EQ(push->_EnterdCrowdCount, 12);
    // The first eight moving newcomers are passed over, which leaves 12 - 8 = 4.
    EXPECT_EQ(push->CrowdCount, 4);
}

class PushMoveTest : public PushTest {
protected:
    // Counting is switched off so the pushers can be set by hand.
    BlockPush* MakeDriven(float destinationY) {
        BlockPush* push = MakePush(10);
        // The interval never elapses within a test. Otherwise the next query would overwrite the
        // CrowdCount set by hand.
        push->detectRate = 1e9f;
        push->DistinationTransform->SetPosition(Vector3(0, destinationY, 0));
        return push;
    }
};

TEST_F(PushMoveTest, EnoughPushersSlideTheBlockToItsDestinationWhereItClosesTheHoleAndPays) {
    BlockPush* push = MakeDriven(3.0f);
    GuyController* pusher = SpawnGuy(Vector2(3, -3));
    pusher->isPushing = true;
    // The guy stands outside the box and is listed by hand, so that the release on arrival has
    // something to clear. The block moves because CrowdCount is 10, whatever the length of these
    // lists.
    push->GuyControllers.push_back(pusher);
    push->EnteredGuyControllers.push_back(pusher);
    push->CrowdCount = 10;
    Frame();
    EXPECT_TRUE(push->IsPushing);
    // Each frame the speed covers 5 * kDt of the gap to its target of 3. Starting from 0, the
    // first frame gives 3 * 5 * kDt.
    EXPECT_NEAR(push->deltaPushing, 3.0f * 5.0f * kDt, 1e-4f);
    float lastY = push->WallTransform->position().y;
    int frames = 0;
    // The limit makes a block that never arrives fail at the assert below instead of looping
    // forever.
    while (!push->IsReached && frames < 300) {
        Frame();
        ++frames;
        EXPECT_GE(push->WallTransform->position().y, lastY);
        // At most frame time x speed a frame, but for the snap onto the target on arrival.
        if (!push->IsReached) {
            EXPECT_LE(push->WallTransform->position().y - lastY, kDt * 3.0f + 1e-4f);
        }
        lastY = push->WallTransform->position().y;
    }
    ASSERT_TRUE(push->IsReached);
    EXPECT_EQ(push->WallTransform->position(), Vector3(0, 3, 0));
    EXPECT_FALSE(push->hole->enabled());
    EXPECT_EQ(Plays("PutingWall"), 1);
    // Arrival closes the hole at once, but the block stays solid and unpaid until its settling has
    // played. Only then does the collider go, the coins come and the pushers get released.
    EXPECT_TRUE(push->wallCollider->enabled());
    EXPECT_EQ(wallet->LevelCoins, 0);
    Seconds(0.5f);  // the settling animation
    EXPECT_FALSE(push->wallCollider->enabled());
    EXPECT_EQ(Plays("KeyCollected"), 1);
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_FALSE(pusher->isPushing);
    EXPECT_TRUE(push->GuyControllers.empty());
    EXPECT_TRUE(push->EnteredGuyControllers.empty());
}

TEST_F(PushMoveTest, ABlockThatLosesItsPushersCoastsToAStop) {
    // The destination is far out of reach, so the block can stop only by losing its speed.
    BlockPush* push = MakeDriven(40.0f);
    push->CrowdCount = 10;
    Seconds(1.0f);
    float speed = push->deltaPushing;
    // The gap to the full speed of 3 shrinks by the same fraction each frame, so after a second
    // hardly anything of it is left.
    ASSERT_GT(speed, 2.9f);
    push->CrowdCount = 0;
    Frame();
    // Without pushers the target speed is 0 and the same easing applies, so the block loses 5 *
    // kDt of its speed per frame and does not stop dead.
    EXPECT_NEAR(push->deltaPushing, speed * (1.0f - 5.0f * kDt), 1e-4f);
    float y = push->WallTransform->position().y;
    Seconds(0.2f);
    EXPECT_GT(push->deltaPushing, 0.3f);  // still sliding a few tenths later
    EXPECT_GT(push->WallTransform->position().y, y + 0.2f);
    Seconds(2.0f);
    y = push->WallTransform->position().y;
    Seconds(0.5f);
    EXPECT_NEAR(push->WallTransform->position().y, y, 0.01f);
    EXPECT_FALSE(push->IsReached);
}

TEST_F(PushMoveTest, TheBlockStandsStillOutsidePlay) {
    BlockPush* push = MakeDriven(3.0f);
    // Enough pushers to move the block during play, so standing still is due to onGame alone.
    push->CrowdCount = 10;
    gm->onGame = false;
    Seconds(1.0f);
    EXPECT_EQ(push->WallTransform->position(), Vector3(0, 0, 0));
}

// [SECTION] cube block

class CubeTest : public ElementsTest {
protected:
    CubeBlock* MakeCube(int doorCount, Vector3 at = Vector3(0, 2, 0)) {
        CubeBlock* cube = MakeElement<CubeBlock>("Cube", at);
        cube->DoorCount = doorCount;
        // DoorCount must be set before this frame, which puts the count on the label.
        Frame();
        return cube;
    }
};

TEST_F(CubeTest, ThreeGuysDieOneByOneAndTheCubeBurstsOnTheThirdPayingOnce) {
    CubeBlock* cube = MakeCube(3);
    EXPECT_EQ(cube->countText->text, "3");
    std::vector<GuyController*> guys = SpawnRow(4, Vector2(-3, -3), Vector2(1, 0));
    SpawnGuy(Vector2(3, -3.5f));
    Frame();
    const char* labels[] = {"2", "1", "0"};
    for (int i = 0; i < 3; ++i) {
        // The handler is called directly, so each hit is exactly one guy and the label can be
        // checked between hits: 3 becomes 2, 1, then 0, and only the third hit bursts the cube.
        cube->OnCollisionEnter2D(CollisionWith(guys[static_cast<size_t>(i)]));
        EXPECT_TRUE(guys[static_cast<size_t>(i)]->isDeath);
        EXPECT_EQ(cube->countText->text, labels[i]);
        EXPECT_EQ(cube->isDestroyed, i == 2);
    }
    EXPECT_FALSE(cube->WallGfx->activeSelf());
    EXPECT_FALSE(cube->_collider2D->enabled());
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_EQ(Plays("DestroyWall"), 1);
    EXPECT_EQ(Plays("KeyCollected"), 1);
    EXPECT_EQ(Plays("Smash"), 1);  // with sound; the dispatcher lets one through per frame
    // Burst for good.
    cube->OnCollisionEnter2D(CollisionWith(guys[3]));
    // Calling the count update again on a burst cube must neither pay nor play the sound a second
    // time.
    cube->setCount();
    EXPECT_FALSE(guys[3]->isDeath);
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_EQ(Plays("DestroyWall"), 1);
}

TEST_F(CubeTest, AGuyRunningIntoTheCubeDies) {
    CubeBlock* cube = MakeCube(2);
    // Here the hit comes from the physics: the guy runs up from y -0.5 at speed 3 towards the cube
    // at y 2. One contact must count once, taking the label from 2 to 1.
    GuyController* g = SpawnGuy(Vector2(0, -0.5f), Vector2(0, 3));
    SpawnGuy(Vector2(-4, -3));
    Seconds(1.0f);
    EXPECT_TRUE(g->isDeath);
    EXPECT_EQ(cube->_EnterdCrowdCount, 1);
    EXPECT_EQ(cube->countText->text, "1");
    EXPECT_FALSE(cube->isDestroyed);
}

TEST_F(CubeTest, ACubeWithCountZeroBurstsBeforeTheFirstFrame) {
    CubeBlock* cube = MakeElement<CubeBlock>("Cube");
    cube->DoorCount = 0;
    Frame();
    // A count of zero is already full, so the cube bursts without any hit and still pays its
    // coins.
    EXPECT_TRUE(cube->isDestroyed);
    EXPECT_FALSE(cube->WallGfx->activeSelf());
    EXPECT_EQ(cube->countText->text, "0");
    EXPECT_EQ(wallet->LevelCoins, 50);
}

TEST_F(CubeTest, TheVisualRisesAsTheCubeFills) {
    CubeBlock* cube = MakeCube(2);
    cube->MovingLength = 1.0f;
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    SpawnGuy(Vector2(3, -3));
    Seconds(0.5f);
    EXPECT_NEAR(cube->Pivot->localPosition().y, 0.0f, 1e-5f);
    // One hit of two fills the cube by half, so the visual's target height is 1.0 * 1 / 2 = 0.5.
    // Until this hit the target is 0 and the visual must not drift.
    cube->OnCollisionEnter2D(CollisionWith(g));
    Frame();
    // Each frame covers clamp01(3 dt) of the way to half the length.
    EXPECT_NEAR(cube->Pivot->localPosition().y, 0.5f * 3.0f * kDt, 1e-4f);
    Seconds(3.0f);
    EXPECT_NEAR(cube->Pivot->localPosition().y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace burrow::testing
