// Enemies and their crowds: dormant until seen, filled from the pool, the layout, the hand-out of
// targets, the payout when wiped out, and pooled reuse across crowds.
#include <gtest/gtest.h>

#include "CharactersTestKit.h"
#include "engine/render/TextLabel.h"

namespace burrow::testing {
namespace {

class EnemyTest : public CharactersTest {
protected:
    void SetUp() override {
        CharactersTest::SetUp();
        physics->SetGravity(Vector2(0.0f));
    }
    // Kills every enemy of the crowd as a hazard would, then lets the crowd refresh.
    void Wipe(EnemeyCrowd* c) {
        std::vector<EnemeyController*> all = c->enemeys;
        for (EnemeyController* e : all) e->DoDestroy(false, 0);
        Seconds(c->refreashRate + 0.05f);
    }
    Transform* Probe(Vector3 p) {
        GameObject* go = world.CreateObject("Probe");
        go->transform()->SetPosition(p);
        return go->transform();
    }
};

TEST_F(EnemyTest, ACrowdFillsWhenFirstSeenAndNotBefore) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 60.0f, 0.0f), 6);
    Seconds(0.5f);
    EXPECT_FALSE(c->isIntantiated);
    EXPECT_EQ(c->enemeysCount(), 0);
    c->transform->SetPosition(Vector3(0.0f, 3.0f, 0.0f));  // the camera comes down the course
    Frame();
    EXPECT_TRUE(c->isIntantiated);
    ASSERT_EQ(c->enemeysCount(), 6);
    for (EnemeyController* e : c->enemeys) {
        EXPECT_EQ(e->enemeyCrowd, c);
        EXPECT_TRUE(e->m_Rigid->isKinematic());
        EXPECT_FALSE(e->isDeath);
    }
    // Filled once: a second look changes nothing.
    c->Count = 9;
    Seconds(0.5f);
    EXPECT_EQ(c->enemeysCount(), 6);
}

TEST_F(EnemyTest, TheLabelShowsTheCountAndHidesAtZero) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 3);
    Frame();
    ASSERT_NE(c->count_Text, nullptr);
    EXPECT_EQ(c->count_Text->text, "3");
    c->enemeys.front()->DoDestroy(false, 0);
    Seconds(0.5f);
    EXPECT_EQ(c->count_Text->text, "2");
    Wipe(c);
    EXPECT_EQ(c->count_Text->text, "0");
    EXPECT_FALSE(c->count_Text->transform->parent()->gameObject()->activeSelf());
    EXPECT_TRUE(c->gameObject->activeSelf());
}

TEST_F(EnemyTest, AWipedOutCrowdPaysFiftyCoinsOnce) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 4);
    Frame();
    ASSERT_EQ(c->enemeysCount(), 4);
    Wipe(c);
    EXPECT_EQ(c->enemeysCount(), 0);
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_EQ(Plays("LevelUp"), 1);
    EXPECT_FALSE(gm->IsFinished);  // not the final crowd
    // Later refreshes of the empty crowd pay nothing more.
    c->isDirty = true;
    Seconds(1.0f);
    c->ReinstatiteComponents();
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_EQ(Plays("LevelUp"), 1);
}

TEST_F(EnemyTest, TheCoinMultiplierApplies) {
    wallet->Multiplie = 3;
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 2);
    Frame();
    Wipe(c);
    EXPECT_EQ(wallet->LevelCoins, 150);
}

TEST_F(EnemyTest, NothingIsPaidBeforeTheGameStarts) {
    gm->IsGameStarted = false;
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 2);
    Frame();
    Wipe(c);
    EXPECT_EQ(wallet->LevelCoins, 0);
}

TEST_F(EnemyTest, WipingOutTheFinalCrowdWinsTheLevel) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 2);
    c->finalCrowd = true;
    c->withSound = false;
    Frame();
    Wipe(c);
    EXPECT_TRUE(gm->IsFinished);
    EXPECT_FALSE(gm->onGame);
    EXPECT_EQ(wallet->LevelCoins, 50);
    EXPECT_EQ(Plays("LevelUp"), 0);
}

// Cleared means that the crowd had enemies since it was last filled and has lost them all; the
// push platform opens on it and the wipe-out pays on it. A count of 0 alone is not enough.
struct ClearedCase {
    const char* name;
    bool seen;     // the crowd comes into view and fills to 4
    int killed;    // enemies killed after that
    int refillTo;  // then ReCreate(refillTo) as the next build does (0 trims to none); < 0: not
    bool cleared;
    int coins;
};

class EnemyClearedTest : public EnemyTest, public ::testing::WithParamInterface<ClearedCase> {};

TEST_P(EnemyClearedTest, OnlyACrowdThatLostAllItsEnemiesIsCleared) {
    const ClearedCase& k = GetParam();
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, k.seen ? 3.0f : 60.0f, 0.0f), 4);
    std::vector<bool> seenByListener;
    c->onEnemiesArrayChanged.Add(
        this, [&](EnemeyCrowd* sender, int) { seenByListener.push_back(sender->isCleared()); });
    Frame();
    ASSERT_EQ(c->enemeysCount(), k.seen ? 4 : 0);
    std::vector<EnemeyController*> all = c->enemeys;
    for (int i = 0; i < k.killed; ++i) all[static_cast<size_t>(i)]->DoDestroy(false, 0);
    Seconds(c->refreashRate + 0.05f);
    if (k.refillTo >= 0) {
        seenByListener.clear();
        c->ReCreate(k.refillTo);
        for (bool cleared : seenByListener) EXPECT_FALSE(cleared) << "a filling never reads as a wipe-out";
    }
    c->ReinstatiteComponents();  // one more count of the crowd as it stands
    EXPECT_EQ(c->isCleared(), k.cleared);
    EXPECT_EQ(wallet->LevelCoins, k.coins);
    EXPECT_FALSE(gm->IsFinished);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyClearedTest,
    ::testing::Values(ClearedCase{"NeverFilled", false, 0, -1, false, 0},
                      ClearedCase{"OneLeft", true, 3, -1, false, 0},
                      ClearedCase{"AllKilled", true, 4, -1, true, 50},
                      ClearedCase{"WipedThenFilledForTheNextLevel", true, 4, 5, false, 50},
                      ClearedCase{"TrimmedToNone", true, 0, 0, false, 0}),
    [](const ::testing::TestParamInfo<ClearedCase>& i) { return std::string(i.param.name); });

// The standing final crowd is met again at every level: the level build sizes it and the level
// reset puts it back, after which it waits to be seen and cannot be cleared by what the last level
// did to it, whether that level was won or lost.
TEST_F(EnemyTest, TheStandingFinalCrowdStartsEveryLevelUnfilledAndUncleared) {
    for (int killed : {5, 2}) {
        EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 5);
        c->finalCrowd = true;
        Frame();
        ASSERT_TRUE(c->isIntantiated);
        std::vector<EnemeyController*> all = c->enemeys;
        for (int i = 0; i < killed; ++i) all[static_cast<size_t>(i)]->DoDestroy(false, 0);
        Seconds(c->refreashRate + 0.05f);
        ASSERT_EQ(c->isCleared(), killed == 5);
        gm->IsFinished = false;
        gm->onGame = true;
        int coins = wallet->LevelCoins;

        bool clearedDuringBuild = false;
        c->onEnemiesArrayChanged.Add(
            this, [&](EnemeyCrowd* sender, int) { clearedDuringBuild |= sender->isCleared(); });
        c->ReCreate(7);
        c->reset();
        EXPECT_FALSE(clearedDuringBuild) << killed;
        EXPECT_FALSE(c->isCleared()) << killed;
        EXPECT_FALSE(c->isIntantiated) << killed;
        EXPECT_EQ(c->enemeysCount(), 7);
        EXPECT_EQ(wallet->LevelCoins, coins) << killed;
        EXPECT_FALSE(gm->IsFinished) << killed;
        Frame();  // seen again: filled to its size once more
        EXPECT_TRUE(c->isIntantiated);
        EXPECT_EQ(c->enemeysCount(), 7);
        c->onEnemiesArrayChanged.Clear();
        DestroyImmediate(c->gameObject);
    }
}

TEST_F(EnemyTest, ReCreateCapsAtTwoHundred) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 1);
    c->ReCreate(250);
    EXPECT_EQ(c->enemeysCount(), 200);
    EXPECT_EQ(c->Count, 200);
    c->ReCreate(7);
    EXPECT_EQ(c->enemeysCount(), 7);
    EXPECT_EQ(c->Count, 7);
}

TEST_F(EnemyTest, ASmallCrowdIsCentredOnItsOwnWidth) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 3);
    c->Space = 0.25f;
    c->CollumeCount = 10;
    c->RowCount = 10;
    c->ReCreate(3);
    ASSERT_EQ(c->enemeysCount(), 3);
    const float xs[] = {-1.125f, -0.375f, 0.375f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c->enemeys[static_cast<size_t>(i)]->transform->localPosition().x, xs[i], 1e-5f);
        EXPECT_EQ(c->enemeys[static_cast<size_t>(i)]->transform->localPosition().y, 0.0f);
    }
}

TEST_F(EnemyTest, TheFirstFighterTurnsItsCrowdOnTheGuy) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 5);
    Frame();
    GuyController* g = SpawnGuy(Vector2(0.0f, 1.5f));
    Frame();
    EnemeyController* first = c->enemeys.front();
    first->Target = g;
    first->StartFight();
    EXPECT_TRUE(first->isFighting);
    EXPECT_FALSE(first->m_Rigid->isKinematic());
    EXPECT_EQ(g->Target, first);  // the guy is locked onto its attacker
    EXPECT_TRUE(g->isFighting);
    for (EnemeyController* e : c->enemeys) {
        EXPECT_EQ(e->Target, g);
        EXPECT_EQ(e->guyCrowdTarget, crowd);
        if (e != first) {
            EXPECT_TRUE(e->isMovingToTarget);
            EXPECT_FALSE(e->isFighting);
            EXPECT_TRUE(e->m_Rigid->isKinematic());  // chasing does not wake the body
        }
    }
}

TEST_F(EnemyTest, ADeadEnemyIsNeverHandedATarget) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 3);
    Frame();
    GuyController* g = SpawnGuy(Vector2(0.0f, 1.5f));
    EnemeyController* dead = c->enemeys[1];
    dead->DoDestroy(false, 0);
    c->OnGuyFightCrowd(c->enemeys[0], g);
    EXPECT_EQ(dead->Target, nullptr);
    EXPECT_EQ(c->enemeys[2]->Target, g);
}

TEST_F(EnemyTest, OnlyCloseFightersLookForTheNearestGuyByThemselves) {
    for (bool range : {false, true}) {
        SCOPED_TRACE(range ? "range" : "close");
        GuyController* far = SpawnGuy(Vector2(4.0f, range ? -4.0f : 4.0f));
        GuyController* nearGuy = SpawnGuy(Vector2(1.0f, range ? -4.0f : 4.0f));
        GuyController* victim = SpawnGuy(Vector2(0.5f, range ? -4.5f : 4.5f));
        Frame();
        GameObject* holder = world.CreateObject("Holder");
        holder->transform()->SetPosition(Vector3(0.0f, range ? -4.0f : 4.0f, 0.0f));
        EnemeyCrowd* c = holder->AddComponent<EnemeyCrowd>();
        c->isIntantiated = true;
        c->isRange = range;
        c->PrefabGuyCrowd = Template::Load("templates/Enemy");
        c->PoolId = 77;
        c->ReCreate(1);
        Frame();  // the new enemy's first frame
        EnemeyController* e = c->enemeys.front();
        e->TargetFight(nullptr, victim);
        victim->DoDestroy(false, 0);
        Frame();
        Frame();
        EXPECT_EQ(e->Target, range ? nullptr : nearGuy);
        (void)far;
    }
}

// A crowd that came to rest beside its enemies, a little beyond striking distance, must still be
// met; a guy on the other side of a wall is not.
TEST_F(EnemyTest, ADormantEnemySeesAGuyWithinReachUnlessGroundStandsBetween) {
    struct Case {
        const char* name;
        float gap;
        bool wall;
        bool fights;
    };
    const Case cases[] = {{"beside", 2.0f, false, true}, {"behind a wall", 2.0f, true, false}, {"far off", 6.0f, false, false}};
    float x = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        x += 30.0f;  // every case on its own stretch of the world
        GameObject* holder = world.CreateObject("Holder");
        holder->transform()->SetPosition(Vector3(x, 0.0f, 0.0f));
        EnemeyCrowd* c = holder->AddComponent<EnemeyCrowd>();
        c->isIntantiated = true;
        c->PrefabGuyCrowd = Template::Load("templates/Enemy");
        c->PoolId = 78;
        c->ReCreate(1);
        Frame();
        EnemeyController* e = c->enemeys.front();
        const Vector3 at = e->transform->position();
        if (k.wall) Wall(Vector2(at.x + k.gap * 0.5f, at.y), Vector2(0.3f, 3.0f));
        GuyController* g = SpawnGuy(Vector2(at.x + k.gap, at.y));
        Seconds(0.5f);
        EXPECT_EQ(e->Target == g, k.fights);
        EXPECT_EQ(e->isFighting, k.fights);
    }
}

TEST_F(EnemyTest, AnEnemyFromThePoolStartsAliveDormantAndBoundToItsNewCrowd) {
    EnemeyCrowd* a = MakeEnemyCrowd(Vector3(-2.0f, 3.0f, 0.0f), 1);
    Frame();
    EnemeyController* e = a->enemeys.front();
    GuyController* g = SpawnGuy(Vector2(-2.0f, 1.0f));
    e->Target = g;
    e->StartFight();
    e->DoDestroy(true, 1);
    Frame();
    EnemeyCrowd* b = MakeEnemyCrowd(Vector3(2.0f, 3.0f, 0.0f), 1);
    b->isRange = true;
    Frame();
    ASSERT_EQ(b->enemeysCount(), 1);
    EXPECT_EQ(b->enemeys.front(), e);  // the same instance, reused
    EXPECT_FALSE(e->isDeath);
    EXPECT_FALSE(e->isFighting);
    EXPECT_EQ(e->Target, nullptr);
    EXPECT_EQ(e->guyCrowdTarget, nullptr);
    EXPECT_EQ(e->enemeyCrowd, b);
    EXPECT_TRUE(e->isRange);
    EXPECT_TRUE(e->m_Rigid->isKinematic());
    EXPECT_EQ(e->m_Rigid->velocity(), Vector2(0.0f));
}

TEST_F(EnemyTest, ADestroyedSectionGivesItsPooledEnemiesBack) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 4);
    Frame();
    ObjectPool* pool = Pools::Instance()->Find(c->EffectivePoolId());
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->countActive(), 4);
    DestroyImmediate(c->gameObject);
    EXPECT_EQ(pool->countAll(), 4);
    EXPECT_EQ(pool->countInactive(), 4);
}

TEST_F(EnemyTest, ASecondDeathCostsNothing) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 2);
    Frame();
    EnemeyController* e = c->enemeys.front();
    e->DoDestroy(true, 1);
    e->DoDestroy(true, 0);
    Frame();
    EXPECT_EQ(Plays("Hit"), 1);
    EXPECT_EQ(Plays("Smash"), 0);
    EXPECT_EQ(Haptic(HapticKind::Rigid), 1);
    EXPECT_EQ(blueSplats->countActive(), 1);
}

TEST_F(EnemyTest, TheDifficultyWeightCountsEveryEnemy) {
    EnemeyCrowd* c = MakeEnemyCrowd(Vector3(0.0f, 60.0f, 0.0f), 12);
    c->difThreshold = 0.5f;
    float total = 0.0f;
    EXPECT_EQ(c->getActualDifThreshold(total), 6.0f);
    EXPECT_EQ(total, 12.0f);
}

}  // namespace
}  // namespace burrow::testing
