#include "engine/core/Project.h"
#include "engine/physics/PhysicsFixture.h"

using namespace burrow;
using namespace burrow::test;

namespace {
class ContactsTest : public PhysicsTest {
protected:
    // A ball that drifts at `vx` through the plane without gravity.
    GameObject* Drifter(Vector2 p, float vx) {
        GameObject* go = Ball(p);
        Body(go)->SetGravityScale(0.0f);
        Body(go)->SetVelocity({vx, 0});
        return go;
    }
};
}  // namespace

TEST_F(ContactsTest, CollisionReportsTheOtherSideToEachSide) {
    GameObject* ground = Box({0, -0.5f}, {10, 1});
    GameObject* ball = Ball({0, 2});
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* groundLog = ground->AddComponent<ContactLog>();
    Steps(100);
    ASSERT_EQ(ballLog->collisions.size(), 1u);  // resting on it: one enter, not one per step
    ASSERT_EQ(groundLog->collisions.size(), 1u);
    const Collision2D& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider, Shape(ground));
    EXPECT_EQ(hit.otherCollider, Shape(ball));
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, ground->transform());
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
    // Falling 1.88 m: ~6 m/s; the ground rises towards the ball at that speed.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.88f), 0.4f);
    const Collision2D& seen = groundLog->collisions[0];
    EXPECT_EQ(seen.collider, Shape(ball));
    EXPECT_EQ(seen.rigidbody, Body(ball));
    EXPECT_FLOAT_EQ(seen.relativeVelocity.y, -hit.relativeVelocity.y);
}

TEST_F(ContactsTest, BodyOnParentAndColliderOnChildBothHear) {
    Box({0, -0.5f}, {10, 1});
    GameObject* guy = At("guy", {0, 1});
    guy->AddComponent<Rigidbody2D>();
    auto* guyLog = guy->AddComponent<ContactLog>();
    GameObject* feet = world.CreateObject("feet", guy->transform());
    feet->AddComponent<CircleCollider2D>()->SetRadius(0.12f);
    auto* feetLog = feet->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(guyLog->collisions.size(), 1u);
    EXPECT_EQ(feetLog->collisions.size(), 1u);
}

TEST_F(ContactsTest, TriggerMadeOfManyPiecesFiresOncePerEntry) {
    // A gate of 40 triangles the ball crosses piece after piece.
    std::vector<std::vector<Vector2>> gate;
    StripTriangles(gate, -1, 1, -0.5f, 0.5f, 20, true);
    PolygonCollider2D* zone = Polygon(gate);
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject->AddComponent<ContactLog>();
    GameObject* ball = Drifter({-3, 0}, 5);
    auto* ballLog = ball->AddComponent<ContactLog>();
    Steps(50);  // crosses the whole gate and leaves it
    ASSERT_EQ(zoneLog->triggers.size(), 1u);
    EXPECT_EQ(zoneLog->triggers[0], Shape(ball));
    ASSERT_EQ(ballLog->triggers.size(), 1u);
    EXPECT_EQ(ballLog->triggers[0], zone);
    EXPECT_TRUE(ballLog->collisions.empty());  // triggers push nothing and report no collision
    EXPECT_GT(ball->transform()->position().x, 1.5f);
    Body(ball)->SetVelocity({-5, 0});  // back through it
    Steps(50);
    EXPECT_EQ(zoneLog->triggers.size(), 2u);
    EXPECT_EQ(ballLog->triggers.size(), 2u);
}

TEST_F(ContactsTest, TeleportedOrReshapedIntoATriggerEntersAtTheNextStep) {
    GameObject* zone = Box({5, 5}, {1, 1});
    Shape(zone)->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball({0, 0});
    Body(ball)->SetGravityScale(0.0f);
    Steps(5);
    ball->transform()->SetPosition(Vector3(5, 5, 0));
    Steps(1);
    EXPECT_EQ(zoneLog->triggers.size(), 1u);
    // A trigger polygon re-pathed over a resting ball.
    PolygonCollider2D* gate = Polygon({{{-9, 0}, {-8, 0}, {-9, 1}}});
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject->AddComponent<ContactLog>();
    GameObject* other = Ball({-3, 0.5f});
    Body(other)->SetGravityScale(0.0f);
    Steps(5);
    gate->SetPath(0, {{-4, 0}, {-2, 0}, {-3, 1.5f}});
    Steps(1);
    EXPECT_EQ(gateLog->triggers.size(), 1u);
}

TEST_F(ContactsTest, LayerMatrixKeepsPairsApart) {
    const int guys = Project::LayerIndex("Guys"), props = Project::LayerIndex("Props"),
              walls = Project::LayerIndex("Walls");
    ASSERT_FALSE(Project::LayersCollide(guys, props));  // from project.json
    Box({0, -0.5f}, {10, 1}, props);
    GameObject* trigger = Box({3, 0}, {1, 1}, props);
    Shape(trigger)->SetIsTrigger(true);
    auto* triggerLog = trigger->AddComponent<ContactLog>();
    GameObject* guy = Ball({0, 1}, 0.12f, &kDynamic, guys);
    GameObject* drifter = Drifter({1, 0}, 5);
    drifter->layer = guys;
    Steps(45);
    EXPECT_LT(guy->transform()->position().y, -1.5f);  // fell through the prop floor
    EXPECT_TRUE(triggerLog->triggers.empty());
    // Moving a guy onto a colliding layer at run time takes effect at the next step.
    GameObject* other = Ball({10, 1}, 0.12f, &kDynamic, guys);
    Box({10, -0.5f}, {2, 1}, props);
    Steps(1);
    other->layer = walls;
    Steps(40);
    EXPECT_NEAR(other->transform()->position().y, 0.12f, 0.02f);
}

TEST_F(ContactsTest, DisabledColliderLeavesContactsAndQueriesAndComesBackAsANewEntry) {
    GameObject* ground = Box({0, -0.5f}, {10, 1});
    GameObject* ball = Ball({0, 0.5f});
    auto* log = ball->AddComponent<ContactLog>();
    Steps(100);  // at rest, likely asleep
    ASSERT_EQ(log->collisions.size(), 1u);
    Shape(ground)->SetEnabled(false);
    EXPECT_EQ(Shape(ground)->shapeCount(), 0);
    EXPECT_EQ(Physics2D::OverlapCircle({0, -0.5f}, 0.1f), nullptr);
    Steps(10);
    EXPECT_LT(ball->transform()->position().y, 0.0f);  // woken, falling
    ball->transform()->SetPosition(Vector3(0, 0.5f, 0));
    Body(ball)->SetVelocity({0, 0});
    Shape(ground)->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapCircle({0, -0.5f}, 0.1f), Shape(ground));
    Steps(60);
    EXPECT_EQ(log->collisions.size(), 2u);
    EXPECT_NEAR(ball->transform()->position().y, 0.12f, 0.01f);
}

// Destroying from inside a callback, in every way the game does it. Run under the sanitizer
// build to see that nothing freed is touched.
struct DestroyCase {
    const char* name;
    bool immediate;
    bool self;  // the ball destroys itself, else the ground's callback destroys the ball
};

class DestroyInCallbackTest : public PhysicsTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallbackTest, IsSafeAndStopsTheOtherSide) {
    const DestroyCase& c = GetParam();
    GameObject* ground = Box({0, -0.5f}, {10, 1});
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* ball = Ball({0, 1});
    auto* ballLog = ball->AddComponent<ContactLog>();
    int calls = 0;
    auto kill = [&, ball]() {
        ++calls;
        if (c.immediate)
            world.DestroyImmediate(ball);
        else
            world.Destroy(ball);
    };
    if (c.self)
        ballLog->onCollision = [&](const Collision2D&) { kill(); };
    else
        groundLog->onCollision = [&](const Collision2D&) { kill(); };
    // A later component on the ball: it must hear nothing once the ball is gone. Counted outside
    // the component, which may be freed.
    int lateHeard = 0;
    ball->AddComponent<ContactLog>()->onCollision = [&](const Collision2D&) { ++lateHeard; };
    Steps(60);
    EXPECT_EQ(calls, 1);
    if (c.self)
        EXPECT_EQ(lateHeard, 0);
    else
        EXPECT_LE(lateHeard, 1);  // heard only if the ball's side came before the ground's
    EXPECT_EQ(world.Find("ball"), nullptr);
    EXPECT_EQ(physics.bodyCount(), 1);  // the ground's
    // The ground heard the ball at most once, and only if its side came first.
    EXPECT_LE(groundLog->collisions.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyInCallbackTest,
                         ::testing::Values(DestroyCase{"DestroySelf", false, true},
                                           DestroyCase{"DestroyImmediateSelf", true, true},
                                           DestroyCase{"DestroyOther", false, false},
                                           DestroyCase{"DestroyImmediateOther", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, DeactivatingTheOtherStopsItsPendingCallbacks) {
    // The ball appears inside two triggers at once; whichever enter is dispatched first pools
    // the ball, so the second trigger's enter and any component after the first must not run.
    GameObject* ball = Ball({0, 0});
    Body(ball)->SetGravityScale(0.0f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    int pooled = 0, heardAfter = 0;
    for (float x : {-0.1f, 0.1f}) {
        GameObject* zone = Box({x, 0}, {1, 1});
        Shape(zone)->SetIsTrigger(true);
        zone->AddComponent<ContactLog>()->onTrigger = [&, ball](Collider2D*) {
            ++pooled;
            ball->SetActive(false);
        };
        zone->AddComponent<ContactLog>()->onTrigger = [&](Collider2D*) { ++heardAfter; };
    }
    Steps(1);
    EXPECT_EQ(pooled, 1);
    EXPECT_EQ(heardAfter, 0);
    EXPECT_LE(ballLog->triggers.size(), 1u);  // only if its side of the first pair came first
    EXPECT_FALSE(ball->activeInHierarchy());
}

TEST_F(ContactsTest, DestroyingAThirdObjectDropsItsQueuedContacts) {
    Box({0, -0.5f}, {20, 1});
    GameObject* a = Ball({-2, 0.125f});
    GameObject* b = Ball({2, 0.125f});
    int heard = 0;
    // Both land in the same step; whichever is told first destroys the other outright.
    auto killer = [&](GameObject* victim) {
        return [&, victim](const Collision2D&) {
            ++heard;
            world.DestroyImmediate(victim);
        };
    };
    a->AddComponent<ContactLog>()->onCollision = killer(b);
    b->AddComponent<ContactLog>()->onCollision = killer(a);
    Steps(10);
    EXPECT_EQ(heard, 1);
    EXPECT_NE(world.Find("ball"), nullptr);
}
