#include <cmath>

#include "engine/physics/PhysicsFixture.h"

using namespace burrow;
using namespace burrow::test;

namespace {
class BodiesTest : public PhysicsTest {};
}  // namespace

// A 5 cm thick floor of triangles; the ball hits it at ~20 m/s, 40 cm per step. Only the swept
// test keeps it from passing through.
class ThinFloorTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ThinFloorTest, FastCircleLandsOnThinPolygonAndRestsOnlyWhenSwept) {
    const bool continuous = GetParam();
    physics.SetContinuousPhysics(continuous);
    std::vector<std::vector<Vector2>> floor;
    StripTriangles(floor, -2, 2, -0.05f, 0.0f, 20, false);
    Polygon(floor);
    GameObject* ball = Ball({0.3f, 20.0f});
    float lowest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        lowest = std::min(lowest, ball->transform()->position().y);
    }
    if (!continuous) {
        EXPECT_LT(lowest, -1.0f);
        return;
    }
    EXPECT_GT(lowest, 0.09f);  // never through the floor
    EXPECT_NEAR(ball->transform()->position().y, 0.12f, 0.01f);
    EXPECT_NEAR(glm::length(Body(ball)->velocity()), 0.0f, 0.01f);
    EXPECT_GT(physics.sweptStepCount(), 0);
}

// A 5 cm bar sweeps at 15 m/s, 30 cm per step, past a ball that has fallen asleep in its way.
TEST_P(ThinFloorTest, FastKinematicBarPushesASleepingBallOnlyWhenSwept) {
    const bool continuous = GetParam();
    physics.SetContinuousPhysics(continuous);
    physics.SetGravity({0, 0});
    GameObject* ball = Ball({0, 0});
    Steps(60);
    GameObject* bar = Box({-1.06f, 0}, {0.05f, 1.0f});  // no step ends touching the ball
    bar->AddComponent<Rigidbody2D>()->SetBodyType(kKinematic);
    Body(bar)->SetVelocity({15, 0});
    Steps(30);
    const float barX = bar->transform()->position().x;
    ASSERT_GT(barX, 3.0f);
    if (continuous)
        EXPECT_GT(ball->transform()->position().x, barX);  // carried ahead of the bar
    else
        EXPECT_LT(ball->transform()->position().x, barX);  // left behind: the bar went through
}

INSTANTIATE_TEST_SUITE_P(Swept, ThinFloorTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Continuous" : "Discrete"); });

// A kinematic circle (an enemy) meets a ball head on. Two circles only pass through each other
// once their centres cross, so they step unswept up to their radii together per step; the push
// leaves the ball no faster than the enemy along their normal.
struct KinematicMeeting {
    const char* name;
    float kinematicSpeed, ballSpeed;
    bool continuous, swept;
};
void PrintTo(const KinematicMeeting& m, std::ostream* os) { *os << m.name; }

class KinematicCircleTest : public PhysicsTest, public ::testing::WithParamInterface<KinematicMeeting> {};

TEST_P(KinematicCircleTest, PushesTheBallAheadSweepingOnlyWhenItMust) {
    const KinematicMeeting& m = GetParam();
    physics.SetContinuousPhysics(m.continuous);
    physics.SetGravity({0, 0});
    GameObject* ball = Ball({0, 0});
    Body(ball)->SetVelocity({-m.ballSpeed, 0});
    GameObject* enemy = Ball({-1.0f, 0}, 0.12f, &kKinematic);
    Body(enemy)->SetVelocity({m.kinematicSpeed, 0});
    Steps(40);
    ASSERT_GT(enemy->transform()->position().x, 0.0f);  // they met
    EXPECT_GT(ball->transform()->position().x, enemy->transform()->position().x + 0.2f);  // never passed
    EXPECT_EQ(physics.sweptStepCount() > 0, m.swept);
}

// Per step: 3 + 8 cm of closing, under the 24 cm of both radii.
INSTANTIATE_TEST_SUITE_P(
    Meetings, KinematicCircleTest,
    ::testing::Values(KinematicMeeting{"EnemyWalksIntoARunningGuy", 1.5f, 4.0f, true, false},
                      KinematicMeeting{"EnemyChargesARunningGuy", 3.0f, 4.0f, true, false},
                      // 18 cm a step, under both radii: even unswept it pushes the ball ahead
                      KinematicMeeting{"FastButUnderBothRadiiUnswept", 9.0f, 0.0f, false, false},
                      KinematicMeeting{"FasterThanBothRadii", 12.0f, 0.0f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// An enemy hits a standing ball at 9 m/s, 18 cm a step: under both radii, so the two need no
// sweep, but the push alone carries the ball past a 1 cm wall just ahead of it. The world does
// not sweep for that one ball: the ball is stopped where its path meets the wall.
class HardPushTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HardPushTest, StopsTheBallAtAThinWallWithoutSweepingTheWorld) {
    const bool continuous = GetParam();
    physics.SetContinuousPhysics(continuous);
    physics.SetGravity({0, 0});
    GameObject* wall = Box({0.15f, 0}, {0.01f, 2.0f});
    GameObject* ball = Ball({0, 0});
    GameObject* enemy = Ball({-1.0f, 0}, 0.12f, &kKinematic);
    Body(enemy)->SetVelocity({9.0f, 0});
    int step = 0;
    for (; step < 20 && ball->transform()->position().x - enemy->transform()->position().x > 0.24f; ++step)
        Steps(1);
    ASSERT_LT(step, 20) << "they never met";
    Steps(1);  // the push
    EXPECT_EQ(physics.sweptStepCount(), 0);
    Body(enemy)->SetVelocity({0, 0});  // not to crush the ball into the wall
    Steps(30);
    if (continuous) {
        EXPECT_EQ(physics.stoppedShortCount(), 1);
        EXPECT_LT(ball->transform()->position().x, wall->transform()->position().x);
    } else {
        EXPECT_GT(ball->transform()->position().x, wall->transform()->position().x);  // through
    }
}

INSTANTIATE_TEST_SUITE_P(Swept, HardPushTest, ::testing::Values(true, false), [](const auto& info) {
    return std::string(info.param ? "Continuous" : "Discrete");
});

// Circles moving less than their radius per step, as guys do, need no sweeps: a pile dropped
// onto the same thin floor stops on it without one.
TEST_F(BodiesTest, SlowCirclesStepUnsweptAndStillStopOnAThinFloor) {
    std::vector<std::vector<Vector2>> floor;
    StripTriangles(floor, -2, 2, -0.05f, 0.0f, 20, false);
    Polygon(floor);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i)
        balls.push_back(Ball({-0.9f + 0.3f * static_cast<float>(i % 6), 0.3f + 0.3f * static_cast<float>(i / 6)}));
    Steps(150);
    EXPECT_EQ(physics.stepCount(), 150);
    EXPECT_EQ(physics.sweptStepCount(), 0);
    for (GameObject* b : balls) {
        EXPECT_GT(b->transform()->position().y, 0.1f);
        EXPECT_NEAR(glm::length(Body(b)->velocity()), 0.0f, 0.05f);
    }
}

TEST_F(BodiesTest, WritesBackPositionAndZRotationKeepingDepthAndTilt) {
    GameObject* ball = Ball({0, 0});
    ball->transform()->SetPosition(Vector3(0, 0, 3.0f));
    ball->transform()->SetRotation(Euler(Vector3(20, 0, 0)));  // authored tilt about x
    Rigidbody2D* rb = Body(ball);
    physics.SetGravity({0, 0});
    rb->SetAngularDrag(0.0f);
    rb->SetVelocity({1, 0});
    rb->SetAngularVelocity(90);
    Steps(50);  // one second
    Vector3 p = ball->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1.0f);
    // The transform turned 90 degrees about world z on top of its tilt.
    Quaternion expected = glm::angleAxis(glm::radians(rb->rotation()), Vector3(0, 0, 1)) * Euler(Vector3(20, 0, 0));
    EXPECT_GT(std::abs(glm::dot(ball->transform()->rotation(), expected)), 0.9999f);
}

TEST_F(BodiesTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    physics.SetGravity({0, 0});
    GameObject* ball = Ball({0, 0});
    Body(ball)->SetVelocity({2, 0});
    Steps(5);
    ball->transform()->SetPosition(Vector3(10, 4, 0));
    Steps(1);
    EXPECT_NEAR(Body(ball)->position().x, 10.0f + 2.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(Body(ball)->position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(Body(ball)->velocity().x, 2.0f, 1e-4f);
    // A static collider follows its transform too: queries find it at its new place.
    GameObject* wall = Box({0, -5}, {1, 1});
    Steps(1);
    wall->transform()->SetPosition(Vector3(-6, 0, 0));
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapCircle({-6, 0}, 0.1f), Shape(wall));
    EXPECT_EQ(Physics2D::OverlapCircle({0, -5}, 0.1f), nullptr);
}

TEST_F(BodiesTest, MovingStaticGroundFromUnderASleepingBallWakesIt) {
    GameObject* ground = Box({0, -0.5f}, {4, 1});
    GameObject* ball = Ball({0, 0.13f});
    Steps(100);
    ASSERT_FALSE(Body(ball)->IsAwake());
    ground->transform()->SetPosition(Vector3(0, -1.5f, 0));
    Steps(50);
    EXPECT_NEAR(ball->transform()->position().y, -0.88f, 0.01f);
}

TEST_F(BodiesTest, KinematicToDynamicKeepsVelocity) {
    GameObject* ball = Ball({0, 0}, 0.12f, &kKinematic);
    Rigidbody2D* rb = Body(ball);
    rb->SetVelocity({3, 0});
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);  // kinematic: no gravity
    EXPECT_NEAR(ball->transform()->position().x, 0.6f, 1e-3f);
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
    Steps(10);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.05f);
}

TEST_F(BodiesTest, DeactivatedBodyLeavesTheWorldAndReturnsAtRestWhereItsObjectIs) {
    GameObject* ground = Box({0, -1}, {10, 1});
    (void)ground;
    GameObject* guy = Ball({0, 3});
    Steps(10);
    int bodies = physics.bodyCount();
    guy->SetActive(false);
    EXPECT_EQ(physics.bodyCount(), bodies - 1);
    EXPECT_EQ(Physics2D::OverlapCircle(Vector2(guy->transform()->position()), 0.05f), nullptr);
    guy->transform()->SetPosition(Vector3(4, 2, 0));
    guy->SetActive(true);
    Steps(1);
    EXPECT_EQ(physics.bodyCount(), bodies);
    EXPECT_NEAR(Body(guy)->position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(Body(guy)->velocity().y, -9.81f * 0.02f, 1e-3f);  // one step of fall from rest
}

TEST_F(BodiesTest, MassOverridesTheShapesUnlessAuto) {
    GameObject* ball = Ball({0, 0}, 0.5f);
    Rigidbody2D* rb = Body(ball);
    rb->SetMass(3.0f);
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    rb->SetFreezeRotation(true);  // Box2D recomputes the mass here; the override must survive
    EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
    rb->SetUseAutoMass(true);
    EXPECT_NEAR(rb->mass(), Mathf::PI * 0.25f, 1e-4f);  // area at density 1
    // An impulse changes velocity by impulse / mass.
    rb->SetUseAutoMass(false);
    physics.SetGravity({0, 0});
    rb->AddForce({6, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
}

TEST_F(BodiesTest, ColliderOnAChildMovesWithTheParentsBody) {
    physics.SetGravity({0, 0});
    GameObject* parent = At("parent", {0, 0});
    auto* rb = parent->AddComponent<Rigidbody2D>();
    GameObject* child = world.CreateObject("child", parent->transform());
    child->transform()->SetLocalPosition(Vector3(1, 0, 0));
    child->transform()->SetLocalScale(Vector3(2, 2, 1));
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    rb->SetVelocity({0, 1});
    Steps(50);
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    EXPECT_EQ(physics.bodyCount(), 1);
    // Radius 0.25 scaled by 2, one unit right of a parent that rose one unit.
    EXPECT_EQ(Physics2D::OverlapCircle({1.45f, 1.0f}, 0.0f), circle);
    EXPECT_EQ(Physics2D::OverlapCircle({1.55f, 1.0f}, 0.0f), nullptr);
    // Removing the body leaves the collider standing as a static one of its own.
    rb->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(circle->shapeCount(), 1);
    EXPECT_EQ(Physics2D::OverlapCircle({1.0f, 1.0f}, 0.0f), circle);
}

TEST_F(BodiesTest, MovePositionPushesThroughTheNextStepThenResumesVelocity) {
    physics.SetGravity({0, 0});
    GameObject* paddle = Ball({0, 0}, 0.2f, &kKinematic);
    Rigidbody2D* rb = Body(paddle);
    rb->SetVelocity({0, 1});
    rb->MovePosition({1, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-6f);
}
