// The level route the bot digs, read from placed parts as the level generator leaves them.
#include <gtest/gtest.h>

#include "bot/LevelRoute.h"
#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game_flow/GameModule.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/SectionPart.h"

namespace burrow {
namespace {

class LevelRouteTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::SetCurrent(&world);
        RegisterGameComponents();
        gen = world.CreateObject("Level")->AddComponent<LevelGenerator>();
        gen->guyCrowd = world.CreateObject("Crowd")->AddComponent<GuyCrowd>();
        gen->guyCrowd->crowdPosition = Vector3(0, 3, 0);
    }
    void TearDown() override { world.Clear(); }

    // A 10 x 20 part centred at `y`, with route points given in its own coordinates.
    SectionPart* Part(const std::string& name, float y, std::vector<std::pair<std::string, Vector2>> points) {
        GameObject* go = world.CreateObject(name);
        go->transform()->SetPosition(Vector3(0, y, 0));
        SectionPart* part = go->AddComponent<SectionPart>();
        part->SectionBounds = Bounds{Vector3(0), Vector3(5, 10, 1)};
        if (!points.empty()) {
            GameObject* route = world.CreateObject("Route", go->transform());
            for (auto& [n, p] : points) {
                GameObject* pt = world.CreateObject(n, route->transform());
                pt->transform()->SetLocalPosition(Vector3(p, 0));
            }
        }
        gen->CurrentSectionParts.push_back(part);
        return part;
    }

    World world;
    LevelGenerator* gen = nullptr;
};

TEST_F(LevelRouteTest, PointsFollowChildOrderAndLiftNamesTravelUndug) {
    SectionPart* p = Part("A", 14, {{"P0", {0, -10}}, {"P1", {-2, 0}}, {"Lift2", {3, 4}}, {"P3", {3, 10}}});
    std::vector<RoutePoint> r = RouteOf(p->transform);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].position, Vector2(-2, 14));
    EXPECT_TRUE(r[1].dig);
    EXPECT_FALSE(r[2].dig);
    EXPECT_EQ(r[2].position, Vector2(3, 18));
    EXPECT_TRUE(r[3].dig);
    EXPECT_TRUE(RouteOf(world.CreateObject("NoRoute")->transform()).empty());
}

TEST_F(LevelRouteTest, TheLevelRouteRunsFromTheCrowdThroughEverySectionPastTheField) {
    Part("A", 14, {{"P0", {1, -10}}, {"P1", {1, 10}}});
    Part("B", 34, {});  // no route: straight down its middle, and reported
    LevelRoute r = BuildLevelRoute();
    ASSERT_EQ(r.points.size(), 6u);
    // From just below the waiting crowd, above the first point.
    EXPECT_FLOAT_EQ(r.points.front().position.x, 1);
    EXPECT_FLOAT_EQ(r.points.front().position.y, 3.6f);
    EXPECT_EQ(r.points[1].section, 0);
    EXPECT_EQ(r.points[3].position, Vector2(0, 24));
    EXPECT_EQ(r.points[4].section, 1);
    // Through the field's last edge so the crowd drops into the end part.
    EXPECT_FLOAT_EQ(r.points.back().position.y, 45.5f);
    EXPECT_EQ(r.missing, std::vector<std::string>{"B"});
    EXPECT_EQ(r.sectionNames, (std::vector<std::string>{"A", "B"}));
}

// A crowd wider than one channel gets a slope from each end of its row, the second reached lifted.
TEST_F(LevelRouteTest, AWideCrowdIsDugOutFromBothEndsOfItsRow) {
    Part("A", 14, {{"P0", {0, -10}}, {"P1", {0, 10}}});
    for (float x : {-2.0f, 0.0f, 1.5f}) {
        GameObject* g = world.CreateObject("Guy", gen->guyCrowd->transform);
        g->transform()->SetPosition(Vector3(x, 3, 0));
        gen->guyCrowd->guys.push_back(g->AddComponent<GuyController>());
    }
    LevelRoute r = BuildLevelRoute();
    ASSERT_GE(r.points.size(), 5u);
    EXPECT_FLOAT_EQ(r.points[0].position.x, -2.3f);
    EXPECT_FLOAT_EQ(r.points[1].position.x, 0.0f);
    EXPECT_GT(r.points[1].position.y, r.points[0].position.y);
    EXPECT_FLOAT_EQ(r.points[2].position.x, 1.8f);
    EXPECT_FALSE(r.points[2].dig);
    EXPECT_TRUE(r.points[3].dig);
    EXPECT_EQ(r.points[3].position, r.points[1].position);
    EXPECT_EQ(r.points[4].position, Vector2(0, 4));
}

TEST_F(LevelRouteTest, SectionAtNamesThePartAHeightLiesIn) {
    Part("A", 14, {});
    Part("B", 34, {});
    LevelRoute r = BuildLevelRoute();
    struct Case {
        float y;
        int section;
    };
    for (Case c : {Case{0.0f, -1}, Case{4.0f, 0}, Case{23.9f, 0}, Case{24.0f, 1}, Case{43.9f, 1}, Case{44.0f, 2}, Case{60.0f, 2}})
        EXPECT_EQ(r.SectionAt(c.y), c.section) << "y " << c.y;
}

}  // namespace
}  // namespace burrow
