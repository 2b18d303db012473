#include <algorithm>

#include "ElementsTestKit.h"
#include "level_elements/ExitHole.h"
#include "level_elements/Hole.h"

namespace burrow::testing {
namespace {

class HoleTest : public ElementsTest {
protected:
    // A hole at the origin whose circle (radius = detector scale) or box covers `size`.
    Hole* MakeHole(float radius, ExitHole* exit = nullptr) {
        Hole* hole = MakeElement<Hole>("Hole");
        hole->detector->SetLocalScale(Vector3(radius, radius, 1));
        hole->exitHole = exit;
        return hole;
    }
    ExitHole* MakeExit(Vector3 at = Vector3(0, 3.5f, 0)) { return MakeElement<ExitHole>("ExitHole", at); }
    static int InHoleOrDead(const std::vector<GuyController*>& guys) {
        return static_cast<int>(
            std::count_if(guys.begin(), guys.end(), [](GuyController* g) { return g->isInHole || g->isDeath; }));
    }
    // Sends guys straight to the exit, bypassing a hole, and lets their falls end.
    void SendAndLand(ExitHole* exit, const std::vector<GuyController*>& guys) {
        for (GuyController* g : guys) exit->AddTraveledGuy(g);
        Seconds(0.5f);
    }
};

TEST_F(HoleTest, TwentyGuysArrivingAtOnceFallTenPerQueryAndAllFallInTheEnd) {
    MakeHole(2.5f);
    std::vector<GuyController*> guys;
    for (int i = 0; i < 20; ++i)
        guys.push_back(SpawnGuy(Vector2(-1.0f + 0.5f * static_cast<float>(i % 5), -0.75f + 0.5f * (i / 5))));
    // The first query runs once more than 0.1 s has passed, and takes ten.
    Frames(6);
    EXPECT_EQ(InHoleOrDead(guys), 0);
    Frames(1);
    EXPECT_EQ(InHoleOrDead(guys), 10);
    // Guys still falling keep their bodies on the hole and fill the query, so the others go as
    // the first ones leave it. No exit: every one of them dies when its fall ends.
    Seconds(1.5f);
    EXPECT_EQ(Dead(guys), 20);
    EXPECT_GE(Plays("Smash"), 1);
}

TEST_F(HoleTest, WithoutAnExitASwallowedGuyDiesWithSmashWhenItsFallEnds) {
    MakeHole(0.6f);
    GuyController* g = SpawnGuy(Vector2(0, 0));
    SpawnGuy(Vector2(0, -4));  // the crowd must not run empty
    Frames(7);
    ASSERT_TRUE(g->isInHole);
    EXPECT_TRUE(g->isFaliling);
    EXPECT_FALSE(g->isDeath);
    EXPECT_EQ(Plays("Jump"), 1);
    Seconds(0.5f);
    EXPECT_TRUE(g->isDeath);
    EXPECT_EQ(Plays("Smash"), 1);
}

TEST_F(HoleTest, ARotatedBoxDetectorSwallowsOnlyInsideTheRotatedBox) {
    Hole* hole = MakeHole(1.0f);
    hole->BoxDetector = true;
    hole->detector->SetLocalScale(Vector3(4.0f, 0.5f, 1.0f));
    hole->detector->SetLocalEulerAngles(Vector3(0, 0, 45));
    GuyController* onDiagonal = SpawnGuy(Vector2(1.2f, 1.2f));   // in the turned box only
    GuyController* onXAxis = SpawnGuy(Vector2(1.5f, 0.0f));      // in the unturned box only
    GuyController* farAway = SpawnGuy(Vector2(-3.0f, 2.0f));
    Frames(7);
    EXPECT_TRUE(onDiagonal->isInHole);
    EXPECT_FALSE(onXAxis->isInHole);
    EXPECT_FALSE(farAway->isInHole);
}

TEST_F(HoleTest, AClosedHoleSwallowsNobody) {
    Hole* hole = MakeHole(0.6f);
    hole->SetEnabled(false);
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Seconds(0.5f);
    EXPECT_FALSE(g->isInHole);
}

TEST_F(HoleTest, AHoleSendsItsGuysToItsExitWhereTheyComeOut) {
    ExitHole* exit = MakeExit();
    MakeHole(0.6f, exit);
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Frames(7);
    ASSERT_TRUE(g->isInHole);
    EXPECT_EQ(exit->traveledGuys.size(), 1u);
    EXPECT_TRUE(exit->waitedGuys.empty());
    Seconds(0.5f);  // the fall ends
    // Out at the next crowding query, at the exit, with its visual restored.
    Seconds(0.3f);
    EXPECT_FALSE(g->isInHole);
    EXPECT_FALSE(g->isDeath);
    EXPECT_NEAR(g->transform->position().x, 0.0f, 0.3f);
    EXPECT_NEAR(g->transform->position().y, 3.5f, 0.3f);
    EXPECT_EQ(g->FallAnimation->transform->localPosition(), Vector3(0.0f));
    EXPECT_TRUE(exit->traveledGuys.empty());
    EXPECT_TRUE(exit->waitedGuys.empty());
}

// Guys queued below a crowded exit must not plug the hole: their bodies leave the world until
// they come out, and then fall on from the exit.
TEST_F(HoleTest, AWaitingGuyHasNoBodyUntilItComesOutAtTheExit) {
    ExitHole* exit = MakeExit(Vector3(0, 3, 0));
    std::vector<GuyController*> crowding;
    for (int i = 0; i < 10; ++i)
        crowding.push_back(SpawnGuy(Vector2(-0.6f + 0.3f * static_cast<float>(i % 5), 2.8f + 0.4f * (i / 5))));
    std::vector<GuyController*> waiting = SpawnRow(2, Vector2(-2, -2), Vector2(1, 0));
    Frame();
    SendAndLand(exit, waiting);
    ASSERT_EQ(exit->waitedGuys.size(), 2u);
    for (GuyController* g : waiting) EXPECT_FALSE(g->m_Rigid->simulated());
    // The crowd's front moves far on; a queued guy waits for the exit, not for the crowd.
    crowd->crowdPosition = Vector3(0, 40, 0);
    Seconds(4.0f);
    for (GuyController* g : waiting) EXPECT_FALSE(g->isDeath);
    crowd->crowdPosition = Vector3(0, 3, 0);
    // The exit clears; the two come out with their bodies, which stand at the exit (not in the hole).
    for (GuyController* g : crowding) g->transform->SetPosition(Vector3(4, -3, 0));
    Seconds(1.0f);
    ASSERT_TRUE(exit->waitedGuys.empty());
    for (GuyController* g : waiting) {
        EXPECT_TRUE(g->m_Rigid->simulated());
        EXPECT_FALSE(g->isInHole);
        EXPECT_NEAR(g->m_Rigid->position().x, 0.0f, 0.3f);
        EXPECT_NEAR(g->m_Rigid->position().y, 3.0f, 0.3f);
    }
}

TEST_F(HoleTest, AGuyAlreadyFallingIsNotSentAgainNorListedTwice) {
    ExitHole* exit = MakeExit();
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Frame();
    exit->AddTraveledGuy(g);
    exit->AddTraveledGuy(g);
    EXPECT_EQ(exit->traveledGuys.size(), 1u);
    EXPECT_EQ(Plays("Jump"), 1);
    Seconds(0.5f);
    exit->AddTraveledGuy(g);  // waiting inside
    exit->FinishTraveledGuys(g);
    EXPECT_EQ(exit->traveledGuys.size(), 1u);
    EXPECT_EQ(exit->waitedGuys.size(), 1u);
}

TEST_F(HoleTest, AGuyArrivingWithoutHavingBeenSentIsNotQueued) {
    ExitHole* exit = MakeExit();
    ExitHole* other = MakeExit(Vector3(3, 3, 0));
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Frame();
    other->AddTraveledGuy(g);
    exit->FinishTraveledGuys(g);
    EXPECT_TRUE(exit->waitedGuys.empty());
}

TEST_F(HoleTest, TheQueueIsFirstInFirstOutByTheEndOfTheFall) {
    ExitHole* exit = MakeExit();
    std::vector<GuyController*> guys = SpawnRow(3, Vector2(-1, 0), Vector2(1, 0));
    Frame();
    for (GuyController* g : guys) exit->AddTraveledGuy(g);
    ASSERT_TRUE(guys[0]->isFaliling);
    // The falls end in the order 2, 0, 1.
    guys[2]->FinishFalling();
    guys[0]->FinishFalling();
    guys[1]->FinishFalling();
    ASSERT_EQ(exit->waitedGuys, (std::vector<Ref<GuyController>>{guys[2], guys[0], guys[1]}));
    std::vector<GuyController*> out;
    for (int f = 0; f < 60 && out.size() < 3; ++f) {
        Frame();
        for (GuyController* g : guys)
            if (!g->isInHole && std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
    }
    EXPECT_EQ(out, (std::vector<GuyController*>{guys[2], guys[0], guys[1]}));
}

TEST_F(HoleTest, ACrowdedExitReleasesNobodyUntilOneLeavesThenOnePerQuery) {
    ExitHole* exit = MakeExit(Vector3(0, 3, 0));
    // Ten guys stand in the exit's circle (radius 0.8).
    std::vector<GuyController*> crowding;
    for (int i = 0; i < 10; ++i)
        crowding.push_back(SpawnGuy(Vector2(-0.6f + 0.3f * static_cast<float>(i % 5), 2.8f + 0.4f * (i / 5))));
    std::vector<GuyController*> waiting = SpawnRow(3, Vector2(-2, -2), Vector2(1, 0));
    Frame();
    SendAndLand(exit, waiting);
    ASSERT_EQ(exit->waitedGuys.size(), 3u);
    Seconds(1.0f);
    EXPECT_EQ(exit->CurrentAvCount(), 10);
    EXPECT_TRUE(exit->IsFull());
    EXPECT_EQ(exit->waitedGuys.size(), 3u);

    // One of the ten walks away: the next query finds room for one. A released guy lands in the
    // circle itself, so the exit is full again until another leaves.
    crowding[0]->transform->SetPosition(Vector3(4, -2, 0));
    crowding[1]->transform->SetPosition(Vector3(4, -1, 0));
    crowding[2]->transform->SetPosition(Vector3(4, 0, 0));
    int released = 0;
    int firstFrame = -1;
    int secondFrame = -1;
    for (int f = 0; f < 40; ++f) {
        Frame();
        int now = 3 - static_cast<int>(exit->waitedGuys.size());
        if (now >= 1 && firstFrame < 0) firstFrame = f;
        if (now >= 2 && secondFrame < 0) secondFrame = f;
        released = now;
    }
    EXPECT_EQ(released, 3);
    // Releases come one per query, more than 0.2 s apart.
    ASSERT_GE(firstFrame, 0);
    ASSERT_GE(secondFrame, 0);
    EXPECT_GE(secondFrame - firstFrame, 12);
}

TEST_F(HoleTest, AGuyThatDiedWhileWaitingHoldsNoPlaceInTheQueue) {
    ExitHole* exit = MakeExit();
    std::vector<GuyController*> waiting = SpawnRow(2, Vector2(-1, -2), Vector2(2, 0));
    SpawnGuy(Vector2(0, -3));
    Frame();
    SendAndLand(exit, waiting);
    ASSERT_EQ(exit->waitedGuys.size(), 2u);
    waiting[0]->DoDestroy(false, 0);
    Seconds(0.25f);
    EXPECT_FALSE(waiting[1]->isInHole);
    EXPECT_TRUE(exit->waitedGuys.empty());
    EXPECT_TRUE(exit->traveledGuys.empty());
}

TEST_F(HoleTest, ThePoolHandingOutAListedInstanceAgainLetsItFallAgain) {
    ExitHole* exit = MakeExit();
    GuyController* g = SpawnGuy(Vector2(0, 0));
    SpawnGuy(Vector2(0, -3));
    Frame();
    exit->AddTraveledGuy(g);
    g->DoDestroy(false, 0);  // dies on the way down
    Frame();
    GuyController* again = SpawnGuy(Vector2(1, 1));
    ASSERT_EQ(again, g);
    exit->AddTraveledGuy(g);
    EXPECT_TRUE(g->isInHole);
    EXPECT_EQ(exit->traveledGuys.size(), 1u);
}

TEST_F(HoleTest, TeleportTransformKeepsTheTravellersDepth) {
    ExitHole* exit = MakeExit(Vector3(2, 5, 0));
    GameObject* thing = world.CreateObject("Thing");
    thing->transform()->SetPosition(Vector3(-1, -1, 0.7f));
    exit->TeleportTransform(thing->transform());
    EXPECT_EQ(thing->transform()->position(), Vector3(2, 5, 0.7f));
}

}  // namespace
}  // namespace burrow::testing
