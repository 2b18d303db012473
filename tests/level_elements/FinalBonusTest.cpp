/*
 * Tests what happens to the guys and the boss at the end of a level: a chain of doors that count
 * the guys in front of them, and the steps and walls that set the bonus. Only one door of a chain
 * is active at a time; its query counts guys, and opening it pays coins and activates the next.
 * Steps and walls react to a collider tagged "Boss" and write the level bonus in the shared game
 * manager. The doors need time to pass for their queries, while the trigger methods are called
 * directly.
 */
#include "ElementsTestKit.h"
#include "engine/core/Template.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "level_elements/BonusStep.h"
#include "level_elements/BossModule.h"
#include "level_elements/FinalBonus.h"
#include "level_elements/FinalBonusStep.h"
#include "level_elements/FinalStep.h"
#include "level_elements/WallBonus.h"

namespace burrow::testing {
namespace {

// A chain of doors built in code, one above the other; door i's box covers x -20 .. 20 and
// y 20i - 6 .. 20i + 6.
class DoorChainTest : public ElementsTest {
protected:
    void SetUp() override {
        ElementsTest::SetUp();
        RegisterBossComponents();
    }
    FinalBonus* MakeChain(std::vector<int> counts, bool lastWins = false) {
        GameObject* go = world.CreateObject("FinalBonus");
        // The chain is activated only after all its doors are in the list, because it picks the
        // first door to activate from there.
        go->SetActive(false);
        FinalBonus* chain = go->AddComponent<FinalBonus>();
        for (size_t i = 0; i < counts.size(); ++i) {
            GameObject* d = world.CreateObject("Door" + std::to_string(i), go->transform());
            d->transform()->SetPosition(Vector3(0, 20.0f * static_cast<float>(i), 0));
            d->transform()->SetLocalScale(Vector3(40, 12, 1));
            FinalBonusStep* door = d->AddComponent<FinalBonusStep>();
            door->StepCount = counts[i];
            // All bits set, so a door detects guys on whatever layer they are.
            door->detectMask.value = ~0u;
            door->countText = world.CreateObject("Count", d->transform())->AddComponent<TextLabel>();
            door->wallCollider = world.CreateObject("Blocker", d->transform());
            // Comparing i + 1 with the size avoids subtracting from an unsigned zero; only the
            // last door can be a winning one.
            door->DoWinning = lastWins && i + 1 == counts.size();
            chain->finalBonusStep.push_back(door);
        }
        go->SetActive(true);
        return chain;
    }
    // Standing guys in packed rows of ten just below height y.
    std::vector<GuyController*> Standing(int n, float y) {
        std::vector<GuyController*> out;
        // Thirty guys below y = 21 stand at 21, 20.55 and 20.1, all inside the second door's box
        // of 14 .. 26 and clear of the first door's, which ends at 6.
        for (int i = 0; i < n; ++i)
            out.push_back(SpawnGuy(Vector2(-2.0f + 0.45f * static_cast<float>(i % 10), y - 0.45f * static_cast<float>(i / 10))));
        return out;
    }
    // Doors query at intervals and not on every frame; this wait is long enough for the active
    // door to run its next query.
    void NextQuery() { Seconds(0.25f); }
};

// The thirty guys at the second door are ignored until the first opens, then they open theirs at
// the next query without moving. Each door pays its StepCount and not the number of guys present:
// 6, 30 and 6 guys earn 5 + 5 + 5 = 15 coins.
TEST_F(DoorChainTest, OnlyTheActiveDoorCountsAndOpeningItPassesOn) {
    FinalBonus* chain = MakeChain({5, 5, 5});
    FinalBonusStep* d0 = chain->finalBonusStep[0];
    FinalBonusStep* d1 = chain->finalBonusStep[1];
    FinalBonusStep* d2 = chain->finalBonusStep[2];
    EXPECT_TRUE(d0->isActivate);
    EXPECT_FALSE(d1->isActivate);
    EXPECT_FALSE(d2->isActivate);
    Standing(30, 21.0f);  // at the second door, which is not active yet
    NextQuery();
    EXPECT_EQ(d1->_EnterdCrowdCount, 0);
    EXPECT_FALSE(d1->IsOpened);

    Standing(6, 1.0f);
    NextQuery();
    ASSERT_TRUE(d0->IsOpened);
    EXPECT_EQ(chain->currentIndex, 1);
    EXPECT_TRUE(d1->isActivate);
    EXPECT_FALSE(d0->wallCollider->activeSelf());
    EXPECT_FALSE(d0->countText->gameObject->activeSelf());
    EXPECT_EQ(wallet->LevelCoins, 5);
    NextQuery();
    ASSERT_TRUE(d1->IsOpened);
    EXPECT_EQ(chain->currentIndex, 2);
    Standing(6, 41.0f);
    NextQuery();
    ASSERT_TRUE(d2->IsOpened);
    EXPECT_EQ(chain->currentIndex, 2);  // stays on the last door
    EXPECT_EQ(wallet->LevelCoins, 15);
    EXPECT_EQ(Plays("Fail"), 0);
}

// With three standing and six walking the count stops at 3, because a walking guy is refused while
// fewer than five are counted. With five standing the limit is met first, so the six walkers count
// too and the result is 11. The entered count takes in every guy either way.
TEST_F(DoorChainTest, TheFirstFiveCountedGuysMustStandAfterThemEveryGuyCounts) {
    struct Case {
        int standing, walking, counted;
    };
    for (Case c : {Case{0, 4, 0}, Case{3, 6, 3}, Case{5, 6, 11}}) {
        SCOPED_TRACE(::testing::Message() << c.standing << " standing, " << c.walking << " walking");
        FinalBonusStep* door = world.CreateObject("Door")->AddComponent<FinalBonusStep>();
        // Far above the eleven guys of the largest case, so the door cannot fill up in the middle
        // of a count.
        door->StepCount = 100;
        // In the order a query lists them: the standing ones first.
        for (int i = 0; i < c.standing + c.walking; ++i) {
            GuyController* g = SpawnGuy(Vector2(static_cast<float>(i), 50.0f));
            // The flag is set by hand and no frame runs before the door reads it, so the guy's own
            // movement measure cannot overwrite it.
            g->isMoving = i >= c.standing;
            door->onGuyEntered(g);
        }
        door->onGuyEntered(nullptr);
        EXPECT_EQ(door->_EnterdCrowdCount, c.standing + c.walking);
        EXPECT_EQ(door->CrowdCount, c.counted);
    }
}

// All twelve guys are counted but fifty are needed, so the door can never open. The level then
// ends as a win without coins, a little after the query that finds this out.
TEST_F(DoorChainTest, ADoorNeedingMoreGuysThanAreLeftWinsTheLevel) {
    FinalBonus* chain = MakeChain({50});
    Standing(12, 1.0f);
    NextQuery();
    Seconds(0.3f);
    FinalBonusStep* door = chain->finalBonusStep[0];
    EXPECT_FALSE(door->IsOpened);
    EXPECT_EQ(door->CrowdCount, 12);
    EXPECT_TRUE(gm->IsFinished);  // a win, not a loss
    EXPECT_FALSE(gm->onGame);
    EXPECT_EQ(Plays("Fail"), 0);
    EXPECT_EQ(wallet->LevelCoins, 0);
}

// Twenty guys stand at the door, but the payout is its count of 8, and the win comes with the
// opening itself.
TEST_F(DoorChainTest, AWinningDoorPaysItsCountAndWins) {
    FinalBonus* chain = MakeChain({8}, true);
    Standing(20, 1.0f);
    NextQuery();
    ASSERT_TRUE(chain->finalBonusStep[0]->IsOpened);
    EXPECT_TRUE(gm->IsFinished);
    EXPECT_EQ(wallet->LevelCoins, 8);
}

// [SECTION] bonus steps and wall

class BonusStepTest : public ElementsTest {
protected:
    void SetUp() override {
        ElementsTest::SetUp();
        RegisterBossComponents();
    }
    BonusStep* MakeStep(float bonus) {
        GameObject* go = world.CreateObject("Step");
        // Kept inactive until the label, collider and both materials are set, since the step uses
        // them when it starts.
        go->SetActive(false);
        BonusStep* s = go->AddComponent<BonusStep>();
        s->bonus = bonus;
        s->meshRenderer = go->AddComponent<MeshRenderer>();
        s->bonus_Text = world.CreateObject("Label", go->transform())->AddComponent<TextLabel>();
        s->_collider = go->AddComponent<CircleCollider2D>();
        s->GrayMaterial = std::make_shared<Material>(ShaderKind::Unlit, Color(0.5f, 0.5f, 0.5f, 1.0f), "Gray");
        s->sharedMaterial = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 1, 1, 1), "Lit");
        go->SetActive(true);
        return s;
    }
    // The body carries a tag and a collider but no BossEventTrigger, which is enough for a bonus
    // step but not for a bonus wall.
    Collider2D* Body(const char* tag) {
        GameObject* go = world.CreateObject(tag);
        go->tag = tag;
        return go->AddComponent<CircleCollider2D>();
    }
};

TEST_F(BonusStepTest, TheLabelShowsOneDecimal) {
    for (auto [v, text] : {std::pair{2.0f, "x2.0"}, std::pair{1.2f, "x1.2"}, std::pair{1.0f, "x1.0"}})
        EXPECT_EQ(BonusStep::FormatBonus(v), text);
    BonusStep* s = MakeStep(1.4f);
    Frame();
    EXPECT_EQ(s->bonus_Text->text, "x1.4");
    ASSERT_TRUE(s->Instance);
    // The step makes its own copy of the lit material at the start but shows the gray one until
    // the boss touches it.
    EXPECT_EQ(s->Instance->name, "Lit(Instance)");
    EXPECT_EQ(s->meshRenderer->sharedMaterial(), s->GrayMaterial.get());
}

TEST_F(BonusStepTest, TheBossLightsEachStepOnceAndTheLastSetsTheBonus) {
    BonusStep* a = MakeStep(1.8f);
    BonusStep* b = MakeStep(2.0f);
    Frame();
    a->OnTriggerEnter2D(Body("GoodGuy"));
    EXPECT_FALSE(a->trigged);
    Collider2D* boss = Body("Boss");
    a->OnTriggerEnter2D(boss);
    b->OnTriggerEnter2D(boss);
    EXPECT_TRUE(a->trigged);
    EXPECT_FALSE(a->_collider->enabled());
    EXPECT_EQ(a->meshRenderer->sharedMaterial(), a->Instance.get());
    EXPECT_FLOAT_EQ(gm->LevelBonus, 2.0f);
    // If a lit step reacted again, this touch would put the bonus back to 1.8.
    a->OnTriggerEnter2D(boss);  // lit already
    EXPECT_FLOAT_EQ(gm->LevelBonus, 2.0f);
    a->OnLevelRestart();
    EXPECT_FALSE(a->trigged);
    EXPECT_TRUE(a->_collider->enabled());
}

// The tag is right here, so the missing BossEventTrigger alone must stop the wall, and its bonus
// of 3 must not reach the game manager.
TEST_F(BonusStepTest, AWallWithoutABossTriggerIsIgnored) {
    WallBonus* wall = world.CreateObject("Wall")->AddComponent<WallBonus>();
    wall->bonus = 3.0f;
    wall->OnTriggerEnter2D(Body("Boss"));
    EXPECT_FALSE(wall->IsTriggired);
    EXPECT_FLOAT_EQ(gm->LevelBonus, 0.0f);
}

TEST_F(BonusStepTest, FinalStepLaysOutValuesColoursAndHeights) {
    GameObject* go = world.CreateObject("Steps");
    FinalStep* layout = go->AddComponent<FinalStep>();
    layout->bonusStepContainer = world.CreateObject("Container", go->transform())->transform();
    layout->bonusStepPrefab = Template::Load("templates/BonusStep");
    ASSERT_NE(layout->bonusStepPrefab, nullptr);
    GradientColorKey colors[] = {{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}};
    GradientAlphaKey alphas[] = {{1.0f, 0.0f}};
    ASSERT_TRUE(layout->gradient.SetKeys(colors, alphas));
    layout->BonusCount = 6;
    // With 5 as the highest index the sixth step lands exactly on the gradient's blue end. Step 2,
    // for example, gets the bonus 1.4, the height 3 and a blue of 2 / 5 = 0.4.
    layout->MaxGradientIndex = 5;
    layout->Space = 1.5f;
    layout->Spawn();
    ASSERT_EQ(layout->bonusSteps.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        BonusStep* s = layout->bonusSteps[static_cast<size_t>(i)];
        EXPECT_NEAR(s->bonus, 1.0f + 0.2f * static_cast<float>(i), 1e-5f);
        EXPECT_FLOAT_EQ(s->transform->localPosition().y, 1.5f * static_cast<float>(i));
        EXPECT_NEAR(s->bonusColor.b, static_cast<float>(i) / 5.0f, 1e-4f);
    }
    EXPECT_EQ(layout->bonusSteps[1]->bonus_Text->text, "x1.2");
    // A second spawn replaces the first. The child count is read with no frame between, so the six
    // old steps must have left the container by the time Spawn returns.
    layout->Spawn(2);
    EXPECT_EQ(layout->bonusSteps.size(), 2u);
    EXPECT_EQ(layout->bonusStepContainer->childCount(), 2);
}

}  // namespace
}  // namespace burrow::testing
