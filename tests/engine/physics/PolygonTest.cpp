#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "engine/physics/AllocationCounter.h"
#include "engine/physics/PhysicsFixture.h"

using namespace burrow;
using namespace burrow::test;

namespace {
class PolygonTest : public PhysicsTest {};

struct PathCase {
    const char* name;
    std::vector<Vector2> points;
    int pieces;
};

class PolygonPathTest : public PolygonTest, public ::testing::WithParamInterface<PathCase> {};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST_P(PolygonPathTest, BuildsPiecesOrSkipsDegenerateOnes) {
    const PathCase& c = GetParam();
    // Next to a good triangle, so a skipped path must not take its neighbour with it.
    PolygonCollider2D* poly = Polygon({c.points, {{10, 0}, {11, 0}, {10, 1}}});
    Steps(2);
    EXPECT_EQ(poly->shapeCount(), c.pieces + 1);
    EXPECT_EQ(Physics2D::OverlapCircle({10.2f, 0.2f}, 0.01f), poly);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PolygonPathTest,
    ::testing::Values(
        PathCase{"Empty", {}, 0}, PathCase{"TwoPoints", {{0, 0}, {1, 0}}, 0},
        PathCase{"Collinear", {{0, 0}, {1, 0}, {2, 0}}, 0},
        PathCase{"CollinearLong", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}, 0},
        PathCase{"AllSamePoint", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 0},
        PathCase{"DuplicatesLeaveALine", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0.001f}}, 0},
        PathCase{"TinyArea", {{0, 0}, {0.003f, 0}, {0, 0.003f}}, 0},
        PathCase{"Sliver", {{0, 0}, {1, 0}, {0.5f, 0.0004f}}, 0},
        PathCase{"SpikeOnASegment", {{0, 0}, {2, 0}, {1, 0}, {1, 0.0001f}}, 0},
        PathCase{"NotANumber", {{0, 0}, {1, 0}, {kNaN, 1}}, 0},
        PathCase{"Infinite", {{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 1}}, 0},
        PathCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, 1}, PathCase{"ClockwiseTriangle", {{0, 0}, {0, 1}, {1, 0}}, 1},
        PathCase{"SquareWithRepeatsAndAMidpoint", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1},
        PathCase{"Octagon", {{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}}, 1},
        PathCase{"ConvexTwelveGonInTwoPieces",
                 {{2, 0}, {1.73f, 1}, {1, 1.73f}, {0, 2}, {-1, 1.73f}, {-1.73f, 1}, {-2, 0}, {-1.73f, -1},
                  {-1, -1.73f}, {0, -2}, {1, -1.73f}, {1.73f, -1}},
                 2},
        PathCase{"ConcaveL", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
        PathCase{"SelfCrossingBowTie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolygonTest, ConcavePathCoversItsInsideOnly) {
    // A U: the notch between the arms is outside.
    PolygonCollider2D* u = Polygon({{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}});
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 2.0f}, 0.1f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 2.5f}, 0.1f), u);
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 2.5f}, 0.1f), u);
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0.5f}, 0.1f), u);
    // A ball dropped into the notch rests on its floor, between the arms.
    GameObject* ball = Ball({1.5f, 4.0f});
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 1.12f, 0.01f);
}

TEST_F(PolygonTest, ScaledTransformScalesTheShapes) {
    PolygonCollider2D* tri = Polygon({{{0, 0}, {1, 0}, {0, 1}}}, {5, 5});
    Steps(1);
    tri->transform->SetLocalScale(Vector3(2, 3, 1));  // after it was built: rebuilt at the next step
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircle({6.8f, 5.1f}, 0.0f), tri);
    EXPECT_EQ(Physics2D::OverlapCircle({5.1f, 7.8f}, 0.0f), tri);
    EXPECT_EQ(Physics2D::OverlapCircle({6.8f, 7.8f}, 0.0f), nullptr);
}

TEST_F(PolygonTest, RepathedEveryStepHoldsARestingCircleWithoutAllocating) {
    // 500 triangles under the ball, re-cut along the other diagonal and re-set every step.
    std::vector<std::vector<Vector2>> cuts[2];
    StripTriangles(cuts[0], -5, 5, -0.2f, 0.0f, 250, false);
    StripTriangles(cuts[1], -5, 5, -0.2f, 0.0f, 250, true);
    ASSERT_EQ(cuts[0].size(), 500u);
    PolygonCollider2D* strip = Polygon(cuts[0]);
    GameObject* ball = Ball({0.013f, 0.5f});
    auto* log = ball->AddComponent<ContactLog>();
    Steps(50);
    float lowest = 1e9f, highest = -1e9f;
    for (int step = 0; step < 1000; ++step) {
        if (step == 100) CountAllocations(true);  // warmed up: every buffer has its size
        const auto& cut = cuts[step % 2];
        for (int i = 0; i < 500; ++i) strip->SetPath(i, cut[static_cast<size_t>(i)].data(), 3);
        Steps(1);
        float y = ball->transform()->position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    CountAllocations(false);
    EXPECT_EQ(AllocationCount(), 0);
    EXPECT_EQ(strip->shapeCount(), 500);
    EXPECT_GT(lowest, 0.11f);
    EXPECT_LT(highest, 0.13f);
    EXPECT_NEAR(ball->transform()->position().x, 0.013f, 0.05f);
    EXPECT_EQ(log->collisions.size(), 1u);  // still one entry: the pieces changed, the pair did not
}

TEST_F(PolygonTest, ShrinkingAndRegrowingThePathListKeepsTheRestIntact) {
    PolygonCollider2D* poly = Polygon({{{0, 0}, {1, 0}, {0, 1}}, {{5, 0}, {6, 0}, {5, 1}}});
    Steps(1);
    EXPECT_EQ(poly->shapeCount(), 2);
    poly->SetPathCount(1);
    Steps(1);
    EXPECT_EQ(poly->shapeCount(), 1);
    EXPECT_EQ(Physics2D::OverlapCircle({5.2f, 0.2f}, 0.01f), nullptr);
    poly->SetPathCount(2);
    EXPECT_TRUE(poly->GetPath(1).empty());
    poly->SetPath(5, {{0, 0}, {1, 0}, {0, 1}});  // out of range: refused, nothing changes
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_TRUE(poly->GetPath(5).empty());
    Steps(1);
    EXPECT_EQ(poly->shapeCount(), 1);
}

TEST_F(PolygonTest, ReshapingUnderASleepingBallWakesIt) {
    PolygonCollider2D* ground = Polygon({{{-2, -0.5f}, {2, -0.5f}, {2, 0}, {-2, 0}}});
    GameObject* ball = Ball({0, 0.13f});
    Steps(100);
    ASSERT_FALSE(Body(ball)->IsAwake());
    // Dug out: the same fixture, half a metre lower.
    ground->SetPath(0, {{-2, -1}, {2, -1}, {2, -0.5f}, {-2, -0.5f}});
    Steps(50);
    EXPECT_NEAR(ball->transform()->position().y, -0.38f, 0.01f);
}

namespace {
// The contacts in which `ball` touches a piece of the field: its contact objects and normal impulses.
std::vector<std::pair<const b2Contact*, float>> TouchingContacts(PhysicsWorld2D& physics, GameObject* ball) {
    std::vector<std::pair<const b2Contact*, float>> out;
    for (b2Contact* c = physics.native()->GetContactList(); c; c = c->GetNext()) {
        Collider2D* a = physics.ColliderFromHandle(static_cast<uint32_t>(c->GetFixtureA()->GetUserData().pointer));
        Collider2D* b = physics.ColliderFromHandle(static_cast<uint32_t>(c->GetFixtureB()->GetUserData().pointer));
        if (!c->IsTouching() || (a->gameObject != ball && b->gameObject != ball)) continue;
        out.emplace_back(c, c->GetManifold()->points[0].normalImpulse);
    }
    return out;
}
}  // namespace

TEST_F(PolygonTest, RebuildKeepsThePiecesThatDidNotChangeAndTheContactsOnThem) {
    // A ball rests on the left strip while the right one is re-cut, again and again.
    std::vector<std::vector<Vector2>> left, right[2];
    StripTriangles(left, -3, -1, -0.5f, 0.0f, 10, false);
    StripTriangles(right[0], 1, 3, -0.5f, 0.0f, 10, false);
    StripTriangles(right[1], 1, 3, -0.5f, 0.0f, 10, true);
    std::vector<std::vector<Vector2>> paths = left;
    paths.insert(paths.end(), right[0].begin(), right[0].end());
    PolygonCollider2D* field = Polygon(paths);
    GameObject* ball = Ball({-2.01f, 0.121f});
    Body(ball)->SetFreezeRotation(true);
    auto* log = ball->AddComponent<ContactLog>();
    auto recut = [&](int step) {
        for (int i = 0; i < 20; ++i) field->SetPath(20 + i, right[step % 2][static_cast<size_t>(i)]);
        Steps(1);
    };
    Steps(5);
    const auto before = TouchingContacts(physics, ball);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(Body(ball)->IsAwake());
    const Vector2 rest = Body(ball)->position();
    for (int step = 0; step < 15; ++step) {
        recut(step);
        EXPECT_EQ(field->shapeCount(), 40);
        // The same contact objects, still warm-started: nothing the ball touches was rebuilt.
        const auto now = TouchingContacts(physics, ball);
        ASSERT_EQ(now.size(), before.size()) << "step " << step;
        for (size_t k = 0; k < now.size(); ++k) {
            EXPECT_EQ(now[k].first, before[k].first) << "step " << step;
            EXPECT_NEAR(now[k].second, before[k].second, 0.05f * before[k].second + 1e-4f) << "step " << step;
        }
        EXPECT_LT(glm::length(Body(ball)->position() - rest), 1e-3f) << "step " << step;
    }
    // Asleep, it is not woken by pieces changing elsewhere.
    Steps(40);
    ASSERT_FALSE(Body(ball)->IsAwake());
    for (int step = 0; step < 5; ++step) {
        recut(step);
        EXPECT_FALSE(Body(ball)->IsAwake()) << "step " << step;
    }
    EXPECT_EQ(log->collisions.size(), 1u);
    // The re-cut pieces still hold what falls on them.
    GameObject* other = Ball({2.03f, 0.5f});
    Steps(60);
    EXPECT_NEAR(other->transform()->position().y, 0.12f, 0.01f);
}

TEST_F(PolygonTest, TiledColliderSpreadsOverOneBodyPerCellAndActsAsOne) {
    // Pieces in three cells of a 2 m grid: (0, 0), (1, 0) and (-2, 1).
    PolygonCollider2D* poly = Polygon({{{0.2f, 0.2f}, {1, 0.2f}, {0.2f, 1}},
                                       {{0.5f, 1.0f}, {1.5f, 1.0f}, {0.5f, 1.8f}},
                                       {{2.2f, 0.2f}, {3.8f, 0.2f}, {3.8f, 1}, {2.2f, 1}},
                                       {{-3.8f, 2.2f}, {-3, 2.2f}, {-3.8f, 3}}});
    poly->SetTileSize(2.0f);
    Steps(1);
    EXPECT_EQ(poly->shapeCount(), 4);
    EXPECT_EQ(physics.bodyCount(), 3);
    for (Vector2 p : {Vector2(0.4f, 0.4f), Vector2(0.7f, 1.2f), Vector2(2.4f, 0.4f), Vector2(-3.6f, 2.4f)})
        EXPECT_EQ(Physics2D::OverlapCircle(p, 0.01f), poly) << p.x << ", " << p.y;
    // Moved as a whole.
    poly->transform->SetPosition(Vector3(10, 0, 0));
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircle({2.4f, 0.4f}, 0.01f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({12.4f, 0.4f}, 0.01f), poly);
    EXPECT_EQ(Physics2D::OverlapCircle({6.4f, 2.4f}, 0.01f), poly);
    // A ball lands on a piece of another cell than the first.
    GameObject* ball = Ball({13.0f, 1.5f});
    Steps(60);
    EXPECT_NEAR(ball->transform()->position().y, 1.12f, 0.01f);
    EXPECT_LT(std::abs(Body(ball)->velocity().y), 0.05f);
    // Disabled, every cell's body leaves; enabled, they come back.
    poly->SetEnabled(false);
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_EQ(Physics2D::OverlapCircle({10.4f, 0.4f}, 0.01f), nullptr);
    poly->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(physics.bodyCount(), 4);
    EXPECT_EQ(Physics2D::OverlapCircle({6.4f, 2.4f}, 0.01f), poly);
}

TEST_F(PolygonTest, NewPieceUnderASleepingBallWakesIt) {
    PolygonCollider2D* ground = Polygon({{{-2, -0.5f}, {2, -0.5f}, {2, 0}, {-2, 0}}, {}});
    GameObject* ball = Ball({0, 0.13f});
    Steps(100);
    ASSERT_FALSE(Body(ball)->IsAwake());
    // A slab appears around the ball's lower half; the ground it rests on stays as it was.
    ground->SetPath(1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.2f}, {-0.5f, 0.2f}});
    Steps(30);
    EXPECT_NEAR(ball->transform()->position().y, 0.32f, 0.02f);
}
