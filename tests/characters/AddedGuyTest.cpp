// Idle guys: a group joins the crowd once, as a whole, from whichever idle guy is touched first.
#include <gtest/gtest.h>

#include "CharactersTestKit.h"
#include "characters/AddedGroup.h"
#include "characters/AddedGuy.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"

namespace burrow::testing {
namespace {

// Fixture with one group of idle guys from its template, placed at (1, 3) in a world without
// gravity, so bodies stay where a test puts them. Tests either let a crowd guy touch an idle one
// through physics or call ChangeGuy directly, then count the crowd. The closing Frame in SetUp
// gives the group its first update before any test looks at it.
class AddedGuyTest : public CharactersTest {
protected:
    void SetUp() override {
        CharactersTest::SetUp();
        physics->SetGravity(Vector2(0.0f));
        group = Instantiate(Template::Load("templates/AddedGuyGroup"))->GetComponent<AddedGroup>();
        group->transform->SetPosition(Vector3(1.0f, 3.0f, 0.0f));
        Frame();
    }
    AddedGroup* group = nullptr;
};

TEST_F(AddedGuyTest, TheGroupCountsItsIdleGuys) {
    ASSERT_EQ(group->addedGuys.size(), 5u);
    EXPECT_EQ(group->count_Text->text, "5");
    for (AddedGuy* g : group->addedGuys) {
        EXPECT_EQ(g->relatedAddedGroup, group);
        EXPECT_GE(g->currentAnimationDelay, g->minJumpDuration);
        EXPECT_LE(g->currentAnimationDelay, g->maxJumpDuration);
    }
}

TEST_F(AddedGuyTest, OneTouchTurnsTheWholeGroupIntoCrowdGuys) {
    // This guy stands clear of the group, so only the next one makes contact. Both stay in the
    // crowd, giving 2 + 5.
    SpawnGuy(Vector2(-3.0f, 0.0f));
    SpawnGuy(Vector2(group->addedGuys[2]->transform->position()));  // walks into one of them
    Frames(6);
    EXPECT_EQ(crowd->guysCount(), 2 + 5);
    for (AddedGuy* g : group->addedGuys) {
        EXPECT_TRUE(g->isDestroyed);
        EXPECT_FALSE(g->gameObject->activeSelf());
    }
    EXPECT_FALSE(group->count_Text->transform->parent()->gameObject()->activeSelf());
}

TEST_F(AddedGuyTest, EveryIdleGuyIsReplacedWhereItStood) {
    GuyController* a = SpawnGuy(Vector2(-3.0f, 0.0f));
    Frame();
    // Positions are noted before the change, and no frame runs before the comparison, so nothing
    // has moved in between.
    std::vector<Vector3> spots;
    for (AddedGuy* g : group->addedGuys) spots.push_back(g->transform->position());
    group->addedGuys[4]->ChangeGuy(a);
    crowd->ReinstatiteComponents();
    ASSERT_EQ(crowd->guysCount(), 1 + 5);
    for (const Vector3& spot : spots) {
        int here = 0;
        for (GuyController* c : crowd->guys)
            if (glm::length(c->transform->position() - spot) < 1e-5f) ++here;
        // Zero would mean a spot left unfilled, two a guy created twice.
        EXPECT_EQ(here, 1) << spot.x << ", " << spot.y;
    }
    // Each new guy pops in.
    for (GuyController* c : crowd->guys) {
        if (c == a) continue;
        EXPECT_TRUE(c->tweenAnimation->tween().IsPlaying());
    }
}

// Three idle guys are touched before any frame passes. Converting the group on each touch would
// give 1 + 3 * 5 = 16 guys instead of 6.
TEST_F(AddedGuyTest, TouchingTwoIdleGuysInOneFrameConvertsTheGroupOnce) {
    GuyController* a = SpawnGuy(Vector2(-3.0f, 0.0f));
    AddedGuy* first = group->addedGuys[0];
    AddedGuy* second = group->addedGuys[3];
    first->ChangeGuy(a);
    second->ChangeGuy(a);
    group->addedGuys[1]->ChangeGuy(a);
    Frame();
    EXPECT_EQ(crowd->guysCount(), 1 + 5);
}

TEST_F(AddedGuyTest, AtTheCapTheIdleGuysVanishWithoutJoining) {
    // Fills the crowd to its limit of 200 first, so the group has no room to join.
    crowd->ReCreate(GuyCrowd::MaxGuys, false);
    Frame();
    ASSERT_EQ(crowd->guysCount(), 200);
    group->addedGuys[0]->ChangeGuy(crowd->guys.front());
    Frame();
    EXPECT_EQ(crowd->guysCount(), 200);
    for (AddedGuy* g : group->addedGuys) EXPECT_FALSE(g->gameObject->activeSelf());
}

TEST_F(AddedGuyTest, IdleGuysHopBetweenTheirPauses) {
    AddedGuy* g = group->addedGuys[0];
    // A short pause with its clock at zero lets the hop begin within the 8 frames, whatever pause
    // was drawn at the start.
    g->currentAnimationDelay = 0.1f;
    g->animationTime = 0.0f;
    Frames(8);
    // One hop started: the pause was drawn anew and the body left the ground.
    EXPECT_GE(g->currentAnimationDelay, g->minJumpDuration);
    // Height is measured toward negative z, so a body in the air has z below 0.
    EXPECT_LT(g->JumpAnimation->transform->localPosition().z, 0.0f);
}

}  // namespace
}  // namespace burrow::testing
