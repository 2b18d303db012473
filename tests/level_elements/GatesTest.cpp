/*
 * Steps multiplier gates and minus rings through game frames and checks what they do to the crowd,
 * then asks the obstacles for their difficulty weights. A gate test lets one frame run the gate's
 * Start, sends a guy in by real movement or through Enter, and waits past the 0.2 s rate before it
 * counts guys. A ring works in two stages that the tests time separately: a query lists the guys
 * in range, and a later tick removes them until DestroyCount is used up. Frames last 1/60 s, so
 * the frame counts and the seconds in these tests measure the same clock.
 */
#include <algorithm>

#include "ElementsTestKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "level_elements/HarmfullCollider.h"
#include "level_elements/MinusCircle.h"
#include "level_elements/Multiplicator.h"
#include "level_elements/Obstacle.h"

namespace burrow::testing {
namespace {

// Asks for exactly one entry, so an id stored twice fails just as a missing one does.
bool Holds(const GuyController* g, int id) {
    return std::count(g->dublicatorsIds.begin(), g->dublicatorsIds.end(), id) == 1;
}

class GateTest : public ElementsTest {
protected:
    // Count must be set before the frame runs, because Start builds the label from it.
    Multiplicator* MakeGate(int count, Vector3 at = Vector3(0, 2, 0)) {
        Multiplicator* gate = MakeElement<Multiplicator>("Gate", at);
        gate->Count = count;
        Frame();  // Start: id, scale, collider, label
        return gate;
    }
    // Calls the trigger handler directly, so the guy can stand far from the gate and the moment of
    // entry is known to the frame.
    void Enter(Multiplicator* gate, GuyController* g) { gate->OnTriggerEnter2D(ColliderOf(g)); }
};

// [SECTION] multiplier gate

TEST_F(GateTest, AGuyRunningThroughTheGateBecomesCountGuysAboutARateLater) {
    Multiplicator* gate = MakeGate(3);
    GuyController* g = SpawnGuy(Vector2(0, 0), Vector2(0, 3));
    Frame();
    ASSERT_EQ(crowd->guysCount(), 1);
    // The trigger is met a little over half a second in; copies follow 0.2 s after the entry.
    int enteredAt = -1;
    // The loop ends in the frame where the crowd first changes, or after 90 frames (1.5 s).
    // Finding 3 guys right after it therefore also shows that both copies arrive in the same
    // frame. The entry has to be noted inside the loop, since the pending list is empty again once
    // the copies are made.
    for (int f = 0; f < 90 && crowd->guysCount() == 1; ++f) {
        Frame();
        if (enteredAt < 0 && !gate->dublicateGuys.empty()) enteredAt = f;
    }
    ASSERT_GE(enteredAt, 0) << "the guy never entered the gate's trigger";
    EXPECT_EQ(crowd->guysCount(), 3);  // x3
    EXPECT_TRUE(Holds(g, gate->id));
    int copies = 0;
    // Copies must carry this gate's id as well, or they would be multiplied while still inside its
    // trigger.
    for (GuyController* c : crowd->guys)
        if (c != g) {
            EXPECT_TRUE(Holds(c, gate->id));
            ++copies;
        }
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(Plays("Pump"), 1);
    EXPECT_TRUE(gate->dublicate_vfx->isPlaying());
    // Running on, nobody is multiplied by this gate again.
    Seconds(1.0f);
    EXPECT_EQ(crowd->guysCount(), 3);
}

TEST_F(GateTest, TheDuplicationWaitsForTheRate) {
    Multiplicator* gate = MakeGate(2);
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    Frame();
    Enter(gate, g);
    // Eleven frames are 0.183 s, just short of the 0.2 s rate; the three that follow bring the
    // wait to 0.233 s, just past it.
    Frames(11);  // 0.18 s
    EXPECT_EQ(crowd->guysCount(), 1);
    Frames(3);
    EXPECT_EQ(crowd->guysCount(), 2);
    EXPECT_TRUE(gate->dublicateGuys.empty());
}

TEST_F(GateTest, EnteringTwiceWithinTheRateDuplicatesOnce) {
    Multiplicator* gate = MakeGate(2);
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    Frame();
    Enter(gate, g);
    Frames(3);
    Enter(gate, g);
    // Both entries are pending, because the guy is marked with the gate's id only when he is
    // duplicated. The mark set by the first entry makes the second one void: the crowd ends at 2,
    // where two batches would give 3.
    EXPECT_EQ(gate->dublicateGuys.size(), 2u);
    Seconds(0.5f);
    EXPECT_EQ(crowd->guysCount(), 2);
    EXPECT_TRUE(Holds(g, gate->id));
    EXPECT_EQ(Plays("Pump"), 1);
    EXPECT_TRUE(gate->dublicateGuys.empty());
}

TEST_F(GateTest, CopiesAreNotMultipliedByTheirOwnGateButAreByAnother) {
    Multiplicator* first = MakeGate(2);
    Multiplicator* second = MakeGate(2, Vector3(0, 4, 0));
    ASSERT_NE(first->id, second->id);
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    Frame();
    Enter(first, g);
    Seconds(0.3f);
    ASSERT_EQ(crowd->guysCount(), 2);
    // A copy of the list, so that the same two guys go through both gates whatever happens to the
    // crowd meanwhile.
    std::vector<GuyController*> all = crowd->guys;
    for (GuyController* c : all) Enter(first, c);
    EXPECT_TRUE(first->dublicateGuys.empty());
    for (GuyController* c : all) Enter(second, c);
    Seconds(0.3f);
    // Each of the two guys holds only the first gate's id, so the second gate doubles both.
    EXPECT_EQ(crowd->guysCount(), 2 * 2);
}

TEST_F(GateTest, AGateWithCountZeroMarksAndPlaysButSpawnsNothing) {
    // Count is the total after the gate, the guy included, but zero does not remove him: he stays
    // and is still marked.
    Multiplicator* gate = MakeGate(0);
    EXPECT_EQ(gate->mul_Count_Text->text, "x0");
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    Frame();
    Enter(gate, g);
    Seconds(0.3f);
    EXPECT_EQ(crowd->guysCount(), 1);
    EXPECT_TRUE(Holds(g, gate->id));
    EXPECT_EQ(Plays("Pump"), 1);
    EXPECT_TRUE(gate->dublicate_vfx->isPlaying());
}

// The crowd before the entry, the gate's Count, and the crowd expected after the rate has passed.
struct CapCase {
    int crowdSize;
    int count;
    int expected;
};

class GateCapTest : public GateTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(GateCapTest, TheCapIsTestedOnceBeforeTheBatchAndTheGuyIsMarkedEitherWay) {
    const CapCase c = GetParam();
    Multiplicator* gate = MakeGate(c.count);
    std::vector<GuyController*> guys;
    // Rows of 20, 0.45 apart; i / 20 is an integer division that picks the row. Guy 21 stands at
    // (-4.05, -8.55), and even guy 200 is only at y = -4.5, well below the gate at y = 2, so
    // nobody enters by himself.
    for (int i = 0; i < c.crowdSize; ++i)
        guys.push_back(SpawnGuy(Vector2(-4.5f + 0.45f * static_cast<float>(i % 20), -9.0f + 0.45f * (i / 20))));
    Frame();
    ASSERT_EQ(crowd->guysCount(), c.crowdSize);
    GuyController* g = guys.back();
    Enter(gate, g);
    Seconds(0.3f);
    EXPECT_EQ(crowd->guysCount(), c.expected);
    EXPECT_TRUE(Holds(g, gate->id));
    EXPECT_EQ(Plays("Pump"), 1);
    EXPECT_TRUE(gate->dublicate_vfx->isPlaying());
}

// With 199 guys the test passes and the whole batch of 5 - 1 = 4 is added, which overshoots to
// 203. From 200 on nothing is added, yet the mark, sound and effect still come.
INSTANTIATE_TEST_SUITE_P(Cap, GateCapTest,
                         ::testing::Values(CapCase{199, 5, 203}, CapCase{200, 5, 200}, CapCase{201, 2, 201}));

TEST_F(GateTest, AGuyThatDiesOrIsPooledWhilePendingIsDroppedWithoutCopies) {
    Multiplicator* gate = MakeGate(2);
    GuyController* dies = SpawnGuy(Vector2(-3, -3));
    GuyController* pooled = SpawnGuy(Vector2(3, -3));
    // This third guy is the one left in the crowd at the end.
    SpawnGuy(Vector2(0, -3));
    Frame();
    Enter(gate, dies);
    Enter(gate, pooled);
    Frames(2);
    dies->DoDestroy(false, 0);
    crowd->GuyPool()->Return(pooled->gameObject);
    // Three frames after the entries the rate is still running, so the list is emptied because the
    // guys are gone and not because their time came.
    Frame();
    EXPECT_TRUE(gate->dublicateGuys.empty());
    Seconds(0.3f);
    EXPECT_EQ(crowd->guysCount(), 1);
    EXPECT_EQ(Plays("Pump"), 0);
}

TEST_F(GateTest, OnlyBodiesWithTheTagAndAGuyAreTaken) {
    Multiplicator* gate = MakeGate(2);
    GuyController* g = SpawnGuy(Vector2(-3, -3));
    Frame();
    // Each half breaks one condition only: first a real guy with the wrong tag, then the right tag
    // on an object without a guy.
    g->gameObject->tag = "BadGuy";
    Enter(gate, g);
    GameObject* rock = world.CreateObject("Rock");
    rock->tag = "GoodGuy";
    Collider2D* rockCollider = rock->AddComponent<BoxCollider2D>();
    gate->OnTriggerEnter2D(rockCollider);
    EXPECT_TRUE(gate->dublicateGuys.empty());
}

TEST_F(GateTest, ForceDeactivateHidesTheGateAndForceActivateBringsItBack) {
    Multiplicator* gate = MakeGate(2);
    // Read after Start has run, so this is the scale that ForceActivate has to restore from zero.
    Vector3 authored = gate->transform->localScale();
    gate->ForceDeactivate();
    EXPECT_FALSE(gate->isActivated);
    EXPECT_FALSE(gate->_collider2D->enabled());
    EXPECT_EQ(gate->transform->localScale(), Vector3(0.0f));
    gate->ForceActivate();
    EXPECT_TRUE(gate->isActivated);
    EXPECT_TRUE(gate->_collider2D->enabled());
    EXPECT_EQ(gate->transform->localScale(), authored);
    gate->Deactivate();
    EXPECT_FALSE(gate->_collider2D->enabled());
    gate->Activate();
    EXPECT_TRUE(gate->_collider2D->enabled());
}

// [SECTION] minus ring

class RingTest : public ElementsTest {
protected:
    // Runs no frame, unlike MakeGate, so the callers' frame counts start at the ring's very first
    // update.
    MinusCircle* MakeRing(int destroyCount, float radius = 2.0f) {
        MinusCircle* ring = MakeElement<MinusCircle>("MinusRing", Vector3(0, 0, 0));
        ring->DestroyCount = destroyCount;
        ring->DetectCircle = radius;
        return ring;
    }
    // A 4 x 3 block of guys well inside a ring of radius 2, 0.5 apart.
    std::vector<GuyController*> Block(int n) {
        // Fills rows of four from the lower left; i / 4 is an integer division. Guy 5 stands at
        // (-0.25, 0), and the corners of a full block are about 0.9 from the centre.
        std::vector<GuyController*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(SpawnGuy(Vector2(-0.75f + 0.5f * static_cast<float>(i % 4), -0.5f + 0.5f * (i / 4))));
        return out;
    }
};

TEST_F(RingTest, TwelveGuysAtOnceLoseExactlyTheFirstFiveAtTheNextTick) {
    MinusCircle* ring = MakeRing(5);
    std::vector<GuyController*> guys = Block(12);
    Frames(7);  // the first query, 0.1 s in
    ASSERT_EQ(ring->DetectedGuys.size(), 12u);
    EXPECT_TRUE(ring->isDetected);
    // The detection order is copied before the removal, so the check below does not depend on what
    // the ring leaves in its own list.
    std::vector<GuyController*> order;
    for (const Ref<GuyController>& g : ring->DetectedGuys) order.push_back(g.get());
    EXPECT_EQ(Dead(guys), 0);
    Seconds(0.5f);
    EXPECT_EQ(Dead(guys), 5);
    // Slots 0 to 4 die and 5 to 11 live: the count is spent in the order of detection.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->isDeath, i < 5) << "detection slot " << i;
    // One sound for the whole batch of five, not one for each guy.
    EXPECT_EQ(Plays("GuysRemoved"), 1);
    EXPECT_EQ(ring->mul_Count_Text->text, "-0");
    EXPECT_FALSE(ring->isActivated);
    EXPECT_TRUE(ring->gfx->gameObject()->activeSelf());  // still shrinking
    Seconds(0.6f);
    EXPECT_FALSE(ring->gfx->gameObject()->activeSelf());
    // No completion listener may stay on the tween once the shrinking has ended.
    EXPECT_EQ(ring->DeactivateTweenAnimation->onComplete.Count(), 0);
    // Exhausted: the others walk on.
    Seconds(1.0f);
    EXPECT_EQ(Dead(guys), 5);
}

TEST_F(RingTest, TwoGuysAreRemovedAndTheRingStaysWithThree) {
    MinusCircle* ring = MakeRing(5);
    EXPECT_EQ(ring->mul_Count_Text->text, "-5");
    std::vector<GuyController*> guys = Block(2);
    Seconds(0.7f);
    EXPECT_EQ(Dead(guys), 2);
    // 5 - 2 = 3 are left, so the ring stays active and its label follows the rest.
    EXPECT_EQ(ring->Count, 3);
    EXPECT_EQ(ring->mul_Count_Text->text, "-3");
    EXPECT_TRUE(ring->isActivated);
    EXPECT_TRUE(ring->gfx->gameObject()->activeSelf());
}

TEST_F(RingTest, CountZeroDeactivatesAtTheFirstTickRemovingNobodySilently) {
    MinusCircle* ring = MakeRing(0);
    std::vector<GuyController*> guys = Block(3);
    Frame();
    EXPECT_EQ(ring->mul_Count_Text->text, "-0");
    // Long enough for the query and the removal tick, as the test with two guys shows, so the
    // living guys are spared by the zero count.
    Seconds(0.7f);
    EXPECT_EQ(Dead(guys), 0);
    EXPECT_EQ(Plays("GuysRemoved"), 0);
    EXPECT_FALSE(ring->isActivated);
}

TEST_F(RingTest, AGuyThatTouchedTheRingIsRemovedEvenAfterMovingOn) {
    MinusCircle* ring = MakeRing(5);
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Frames(7);
    ASSERT_EQ(ring->DetectedGuys.size(), 1u);
    // Now 4 units from the centre of a ring of radius 2, after the query but before the removal
    // tick. Being listed decides, not the position at the tick.
    g->transform->SetPosition(Vector3(0, -4, 0));
    Seconds(0.5f);
    EXPECT_TRUE(g->isDeath);
    EXPECT_EQ(ring->Count, 4);
}

TEST_F(RingTest, ADeadGuyIsNotListed) {
    MinusCircle* ring = MakeRing(5);
    GuyController* g = SpawnGuy(Vector2(0, 0));
    Frame();
    g->isDeath = true;  // died this frame, before its object went away
    ring->OnEntitieDetected(ColliderOf(g));
    EXPECT_TRUE(ring->DetectedGuys.empty());
    // With the flag cleared the same guy is accepted, so only isDeath kept him out. Reporting him
    // twice still leaves one entry.
    g->isDeath = false;
    ring->OnEntitieDetected(ColliderOf(g));
    ring->OnEntitieDetected(ColliderOf(g));
    EXPECT_EQ(ring->DetectedGuys.size(), 1u);
}

TEST_F(RingTest, AnInstanceTheRingRemovedIsNotRemovedAgainWhenThePoolHandsItOut) {
    MinusCircle* ring = MakeRing(10);
    GuyController* g = SpawnGuy(Vector2(0, 0));
    SpawnGuy(Vector2(0, -4.2f));  // keeps the crowd alive
    Seconds(0.7f);
    ASSERT_TRUE(g->isDeath);
    ASSERT_EQ(ring->Count, 9);
    // The same instance comes back as a new guy far from the ring.
    GuyController* again = SpawnGuy(Vector2(3.5f, -3.5f));
    // The test means something only if the pool returns the same object, hence the assert.
    ASSERT_EQ(again, g);
    // The first removal took less than 0.7 s, so an entry left over from it would strike again
    // within this time.
    Seconds(1.2f);
    EXPECT_FALSE(g->isDeath);
    EXPECT_EQ(ring->Count, 9);
}

TEST_F(RingTest, TheRingNeverRemovesOnceDeactivated) {
    MinusCircle* ring = MakeRing(5);
    Frame();
    ring->Deactivate();
    std::vector<GuyController*> guys = Block(4);
    Seconds(1.0f);
    EXPECT_EQ(Dead(guys), 0);
    EXPECT_TRUE(ring->DetectedGuys.empty());
    // Activate only sets the flag again.
    ring->Activate();
    // The guys have not moved, and four are fewer than the five the ring may take, so all of them
    // go.
    Seconds(0.7f);
    EXPECT_EQ(Dead(guys), 4);
}

// [SECTION] difficulty weights

TEST_F(ElementsTest, EveryObstacleAnswersItsWeight) {
    // Expected results for one obstacle: total is what the overload with an argument writes into
    // it, withTotal what that overload returns, and alone what the overload without one returns.
    struct Row {
        Obstacle* o;
        float total;
        float withTotal;
        float alone;
    };
    Obstacle* base = world.CreateObject("Base")->AddComponent<Obstacle>();
    Multiplicator* gate = world.CreateObject("Gate")->AddComponent<Multiplicator>();
    MinusCircle* ring = world.CreateObject("Ring")->AddComponent<MinusCircle>();
    HarmfullCollider* harm = world.CreateObject("Harm")->AddComponent<HarmfullCollider>();
    base->difThreshold = 2.0f;
    gate->difThreshold = 2.0f;
    gate->Count = 3;
    ring->difThreshold = 2.0f;
    ring->DestroyCount = 4;
    harm->difThreshold = 2.0f;
    // All thresholds are 2. The gate reports its Count of 3 as total and returns 2 * 3 = 6, while
    // the ring scales the plain overload instead, 2 * 4 = 8. The harmful collider answers like the
    // base class.
    const Row rows[] = {{base, 1, 2, 2}, {gate, 3, 6, 2}, {ring, 1, 2, 8}, {harm, 1, 2, 2}};
    for (const Row& r : rows) {
        // Starts at a value no row expects, so an overload that leaves its argument alone is
        // noticed.
        float total = -1.0f;
        EXPECT_FLOAT_EQ(r.o->getActualDifThreshold(total), r.withTotal);
        EXPECT_FLOAT_EQ(total, r.total);
        EXPECT_FLOAT_EQ(r.o->getActualDifThreshold(), r.alone);
    }
}

}  // namespace
}  // namespace burrow::testing
