// The crowd: membership by refresh, growing and shrinking, the grid, the progress point, the
// nearest-guy query and the lost level when the last guy dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CharactersTestKit.h"
#include "characters/CrowdKit.h"
#include "characters/EntitieComparable.h"

namespace burrow::testing {
namespace {

class CrowdTest : public CharactersTest {
protected:
    void SetUp() override {
        CharactersTest::SetUp();
        physics->SetGravity(Vector2(0.0f));
    }
};

// A level starts with a fresh crowd: the last level's survivors must not bring their speed along
// (a crowd that came off a bonus level fast ran past its first gates).
TEST_F(CrowdTest, ReCreateForALevelStartLaysOutAFreshCrowdAtRest) {
    crowd->ReCreate(5, false);
    ASSERT_EQ(crowd->guysCount(), 5);
    Frame();
    for (GuyController* g : crowd->guys) {
        g->m_Rigid->SetVelocity(Vector2(0.0f, 12.0f));
        g->isPushing = true;
    }
    Frame();
    crowd->ReCreate(3, false);
    Frame();
    ASSERT_EQ(crowd->guysCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GuyController* g = crowd->guys[static_cast<size_t>(i)];
        EXPECT_EQ(g->m_Rigid->velocity(), Vector2(0.0f)) << "guy " << i;
        EXPECT_FALSE(g->isPushing);
        EXPECT_NEAR(g->transform->localPosition().x, crowd->SlotPosition(i, 0.0f).x, 1e-4f);
    }
    EXPECT_EQ(crowd->GuyPool()->countActive(), 3);
    crowd->ReCreate(12, false);
    ASSERT_EQ(crowd->guysCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(crowd->guys[static_cast<size_t>(i)]->transform->localPosition(), crowd->SlotPosition(i, 0.0f));
    // Nothing was made for the regrowth while the pool had guys to give back.
    EXPECT_EQ(crowd->GuyPool()->countAll(), 12);
}

TEST_F(CrowdTest, TheDefaultGridPutsGuyTenOnTheSecondRow) {
    EXPECT_EQ(crowd->SlotPosition(0, 0.0f), Vector3(-12.5f, 0.0f, 0.0f));
    EXPECT_EQ(crowd->SlotPosition(9, 0.0f), Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(crowd->SlotPosition(10, 0.0f), Vector3(-12.5f, -2.5f, 0.0f));
    EXPECT_EQ(crowd->SlotPosition(23, 1.0f), Vector3(-5.0f, -5.0f, 1.0f));
}

// A bought upgrade grows the crowd on the start panel: the counter must show the new guys at
// once (it used to wait for the next death or gate), and they must stand in the grid, not in a
// heap at the pool's parking spot.
TEST_F(CrowdTest, ReCreateInGameCountsTheNewGuysAtOnceAndPutsThemInTheNextSlots) {
    crowd->ReCreate(4, false);
    std::vector<Vector3> before;
    for (GuyController* g : crowd->guys) before.push_back(g->transform->localPosition());
    std::vector<int> heard;
    crowd->onGuysArrayChanged.Add(this, [&](int n) { heard.push_back(n); });
    crowd->ReCreate(7, true);
    EXPECT_EQ(crowd->guysCount(), 7);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 7);
    std::vector<Vector3> expected, got;
    for (int i = 0; i < 7; ++i) expected.push_back(crowd->SlotPosition(i, 0.0f));
    for (GuyController* g : crowd->guys) got.push_back(g->transform->localPosition());
    auto byXY = [](const Vector3& a, const Vector3& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(expected.begin(), expected.end(), byXY);
    std::sort(got.begin(), got.end(), byXY);
    EXPECT_EQ(got, expected);
    // The guys that were there have not moved.
    for (const Vector3& p : before) EXPECT_NE(std::find(got.begin(), got.end(), p), got.end());
    crowd->onGuysArrayChanged.RemoveAll(this);
    // Shrinking in game is counted at once as well.
    crowd->ReCreate(2, true);
    EXPECT_EQ(crowd->guysCount(), 2);
    EXPECT_EQ(crowd->GuyPool()->countActive(), 2);
}

TEST_F(CrowdTest, InstantiateGuyWithNothingToMakeStillMarksTheCrowd) {
    crowd->ReCreate(2, false);
    Frame();
    crowd->InstantiateGuy(0, Vector3(0.0f), Quaternion(1, 0, 0, 0), nullptr);
    EXPECT_TRUE(crowd->isDirty);
    crowd->InstantiateGuy(-3, Vector3(0.0f), Quaternion(1, 0, 0, 0), nullptr);
    Frame();
    EXPECT_EQ(crowd->guysCount(), 2);
}

TEST_F(CrowdTest, TheHighestPointNeverMovesDown) {
    crowd->StartCrowdPosition = Vector3(0.5f, 2.0f, 0.0f);
    crowd->crowdPosition = crowd->StartCrowdPosition;
    const float ys[] = {3.0f, 2.5f, 7.0f, -4.0f, 6.9f, 7.5f, 1.0f};
    const float expected[] = {3.0f, 3.0f, 7.0f, 7.0f, 7.0f, 7.5f, 7.5f};
    for (size_t i = 0; i < std::size(ys); ++i) {
        crowd->doCrowdPosition(Vector3(9.0f, ys[i], 9.0f));
        EXPECT_EQ(crowd->crowdPosition, Vector3(0.5f, expected[i], 0.0f)) << "step " << i;
    }
    gm->IsFinished = true;
    crowd->doCrowdPosition(Vector3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(crowd->crowdPosition.y, 7.5f);
    crowd->reset();
    EXPECT_EQ(crowd->crowdPosition, crowd->StartCrowdPosition);
}

TEST_F(CrowdTest, GuysFallingDownTheCourseCarryTheProgressPoint) {
    physics->SetGravity(Vector2(0.0f, 9.81f));
    crowd->StartCrowdPosition = Vector3(0.0f);
    crowd->crowdPosition = Vector3(0.0f);
    GuyController* g = SpawnGuy(Vector2(0.0f), true);
    float last = crowd->crowdPosition.y;
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_GE(crowd->crowdPosition.y, last);
        last = crowd->crowdPosition.y;
    }
    EXPECT_GT(g->transform->position().y, 1.0f);  // +y is down the course
    EXPECT_NEAR(crowd->crowdPosition.y, g->transform->position().y, 1e-4f);
}

TEST_F(CrowdTest, TheLastGuyDyingLosesTheLevelOnTheNextFrame) {
    std::vector<int> counts;
    crowd->onGuysArrayChanged.Add(this, [&](int n) { counts.push_back(n); });
    GuyController* g = SpawnGuy(Vector2(0.0f));
    Frame();
    ASSERT_EQ(crowd->guysCount(), 1);
    counts.clear();
    g->DoDestroy(true, 0);
    EXPECT_TRUE(gm->onGame);  // not yet
    EXPECT_TRUE(counts.empty());
    Frame();
    EXPECT_EQ(counts, std::vector<int>{0});
    EXPECT_FALSE(gm->onGame);
    EXPECT_EQ(Plays("Fail"), 1);
    crowd->onGuysArrayChanged.RemoveAll(this);
}

// Membership is gathered at every change, so it must not walk each guy's body parts; a member
// anywhere below a plain holder still counts, and so does the order of the hierarchy.
TEST_F(CrowdTest, GatheringFindsLiveMembersAtAnyDepthInOrderAndNothingInsideAMember) {
    struct Member : Component {};
    auto member = [&](const char* name, GameObject* parent) {
        GameObject* go = world.CreateObject(name);
        go->transform()->SetParent(parent->transform());
        return go->AddComponent<Member>();
    };
    GameObject* root = world.CreateObject("root");
    GameObject* holder = world.CreateObject("holder");
    Member* first = member("first", root);
    holder->transform()->SetParent(root->transform());
    Member* nested = member("nested", holder);
    member("part", first->gameObject);  // inside a member: not one of the crowd
    member("parked", root)->gameObject->SetActive(false);
    member("leaving", root)->SetEnabled(false);
    Member* last = member("last", root);
    std::vector<Member*> out{last};  // whatever was there goes
    CrowdKit::Gather(root, out);
    EXPECT_EQ(out, (std::vector<Member*>{first, nested, last}));
}

TEST_F(CrowdTest, TheNearestGuyIsFound) {
    GuyController* a = SpawnGuy(Vector2(-2.0f, 0.0f));
    GuyController* b = SpawnGuy(Vector2(1.0f, 1.0f));
    GuyController* c = SpawnGuy(Vector2(4.0f, -3.0f));
    Frame();
    struct Case {
        Vector3 from;
        GuyController* nearest;
    };
    const Case cases[] = {{Vector3(-3.0f, 0.0f, 0.0f), a}, {Vector3(0.5f, 0.5f, 0.0f), b},
                          {Vector3(3.0f, -2.0f, 0.0f), c}, {Vector3(1.0f, 1.0f, -5.0f), b}};
    GameObject* probe = world.CreateObject("Probe");
    for (const Case& k : cases) {
        probe->transform()->SetPosition(k.from);
        EXPECT_EQ(crowd->GetCloserEnemey(probe->transform()), k.nearest);
    }
    // Equally near: either will do.
    probe->transform()->SetPosition(Vector3(-0.5f, 0.5f, 0.0f));
    GuyController* tie = crowd->GetCloserEnemey(probe->transform());
    EXPECT_TRUE(tie == a || tie == b);
    // A guy that died since the last refresh is still in the list and may be handed out.
    a->DoDestroy(false, 0);
    probe->transform()->SetPosition(Vector3(-2.0f, 0.0f, 0.0f));
    EXPECT_EQ(crowd->GetCloserEnemey(probe->transform()), a);
    Frame();
    EXPECT_EQ(crowd->GetCloserEnemey(probe->transform()), b);
}

TEST_F(CrowdTest, AnEmptyCrowdHasNoNearestGuyAndAnEmptyBox) {
    GameObject* probe = world.CreateObject("Probe");
    EXPECT_EQ(crowd->GetCloserEnemey(probe->transform()), nullptr);
    EXPECT_EQ(crowd->GetBounds(), Bounds{});
}

TEST_F(CrowdTest, TheBoxHoldsEveryGuy) {
    SpawnGuy(Vector2(0.0f, 0.0f));
    SpawnGuy(Vector2(3.0f, -1.0f));
    SpawnGuy(Vector2(-1.0f, 2.0f));
    Frame();
    Bounds b = crowd->GetBounds();
    EXPECT_NEAR(b.min().x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max().x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.min().y, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 1.0f, 1e-4f);  // the first guy's unit box
}

// The editor tools of both crowds trim from the end of the list and lay out what is left.
TEST_F(CrowdTest, TheEditorToolsOfBothCrowdsTrimFromTheEnd) {
    for (int i = 0; i < 5; ++i) SpawnGuy(Vector2(static_cast<float>(i), 0.0f));
    Frame();
    ASSERT_EQ(crowd->guysCount(), 5);
    const std::vector<GuyController*> guys = crowd->guys;
    crowd->Count = 2;
    crowd->ReCreateEditor();
    EXPECT_EQ(crowd->guys, std::vector<GuyController*>(guys.begin(), guys.begin() + 2));
    EXPECT_EQ(guys[1]->transform->localPosition(), crowd->SlotPosition(1, guys[1]->transform->localPosition().z));
    crowd->ClearAll();
    EXPECT_EQ(crowd->guys, std::vector<GuyController*>{guys[0]});

    EnemeyCrowd* enemies = MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 4);
    enemies->ReCreate(4);
    const std::vector<EnemeyController*> all = enemies->enemeys;
    ASSERT_EQ(all.size(), 4u);
    enemies->Count = 3;
    enemies->ReCreateEditor();
    EXPECT_EQ(enemies->enemeys, std::vector<EnemeyController*>(all.begin(), all.begin() + 3));
    enemies->Count = 7;  // never adds
    enemies->ReCreateEditor();
    EXPECT_EQ(enemies->enemeysCount(), 3);
    enemies->ClearAll();
    EXPECT_EQ(enemies->enemeys, std::vector<EnemeyController*>{all[0]});
}

TEST(EntitieComparableTest, OrdersBySquaredDistance) {
    World w;
    World::SetCurrent(&w);
    auto at = [&](Vector3 p) {
        GameObject* go = w.CreateObject("E");
        go->transform()->SetPosition(p);
        return go->AddComponent<Entitie>();
    };
    Entitie* near = at(Vector3(1, 0, 0));
    Entitie* far = at(Vector3(0, 0, 3));
    Entitie* same = at(Vector3(0, -1, 0));
    EntitieComparable cmp(Vector3(0.0f));
    EXPECT_EQ(cmp.Compare(near, far), -1);
    EXPECT_EQ(cmp.Compare(far, near), 1);
    EXPECT_EQ(cmp.Compare(near, same), 0);
    EXPECT_EQ(cmp.Compare(nullptr, near), 0);
    EXPECT_EQ(cmp.Compare(near, nullptr), 1);
    std::vector<Entitie*> list{far, nullptr, near};
    EXPECT_EQ(EntitieComparable::Nearest(list, cmp), near);
    World::SetCurrent(nullptr);
}

}  // namespace
}  // namespace burrow::testing
