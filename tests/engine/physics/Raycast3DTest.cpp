#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"

using namespace burrow;

namespace {
class Raycast3DTest : public ::testing::Test {
protected:
    PlaneCollider* Plane(Vector3 p, Vector3 eulerDegrees = {0, 0, 0}) {
        GameObject* go = world.CreateObject("plane");
        go->transform()->SetPositionAndRotation(p, Euler(eulerDegrees));
        return go->AddComponent<PlaneCollider>();
    }
    World world;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST_F(Raycast3DTest, FingerRayMeetsTheFieldPlane) {
    // The field's plane is XY: a plane object turned so its up is -z (facing the camera at -z).
    PlaneCollider* field = Plane({0, 0, 0}, {-90, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 2, -10}, {0.1f, 0, 1}, hit, 100.0f));
    ExpectNear(hit.point, {2, 2, 0});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.distance, std::sqrt(100.0f + 1.0f), 1e-3f);
    EXPECT_EQ(hit.collider, field);
    EXPECT_EQ(hit.transform, field->transform);
    // From behind the normal faces the ray too.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, -1}, hit, 100.0f));
    ExpectNear(hit.normal, {0, 0, 1});
}

TEST_F(Raycast3DTest, MissesLeaveTheHitAlone) {
    Plane({0, 1, 0});
    RaycastHit hit;
    hit.distance = -7.0f;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 3.9f));  // plane is 4 away
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}, hit, 100.0f));  // pointing away
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {1, 0, 0}, hit, 100.0f));  // parallel
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, hit, 100.0f));  // no direction
    EXPECT_EQ(hit.distance, -7.0f);
    EXPECT_EQ(hit.collider, nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 4.1f));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST_F(Raycast3DTest, TurnedScaledBoxIsHitOnTheRightFace) {
    GameObject* go = world.CreateObject("box");
    go->transform()->SetPositionAndRotation({10, 0, 0}, Euler({0, 30, 0}));
    go->transform()->SetLocalScale({2, 2, 2});
    auto* box = go->AddComponent<BoxCollider>();  // unit box, so 2 m wide in the world
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f));
    // The face whose outward normal is the box's -x axis, (-cos 30, 0, sin 30), lies 1 m from
    // the centre: it meets the x axis at 10 - 1 / cos 30.
    const float c = std::cos(glm::radians(30.0f)), s = std::sin(glm::radians(30.0f));
    EXPECT_NEAR(hit.distance, 10.0f - 1.0f / c, 1e-4f);
    ExpectNear(hit.point, {10.0f - 1.0f / c, 0, 0});
    ExpectNear(hit.normal, {-c, 0, s});
    EXPECT_EQ(hit.collider, box);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 8.0f));
    // Moving the box's centre off the ray misses it; a ray from inside does not hit it.
    box->center = {0, 2, 0};
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f));
    box->center = {0, 0, 0};
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {1, 0, 0}, hit, 100.0f));
}

TEST_F(Raycast3DTest, NearestEnabledOnTheMaskWins) {
    PlaneCollider* near = Plane({0, 0, 2}, {-90, 0, 0});
    PlaneCollider* far = Plane({0, 0, 6}, {-90, 0, 0});
    near->gameObject->layer = 4;
    GameObject* boxGo = world.CreateObject("box");
    boxGo->transform()->SetPosition({0, 0, 4});
    auto* box = boxGo->AddComponent<BoxCollider>();
    RaycastHit hit;
    auto first = [&](uint32_t mask) {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, mask) ? hit.collider : nullptr;
    };
    EXPECT_EQ(first(~0u), near);
    EXPECT_EQ(first(~(1u << 4)), box);
    box->SetEnabled(false);
    EXPECT_EQ(first(~(1u << 4)), far);
    EXPECT_NEAR(hit.distance, 6.0f, 1e-5f);
    // A finite plane only covers its rectangle (local x by local z, here world x by world y).
    far->size = {2, 2};
    EXPECT_EQ(first(~(1u << 4)), far);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit, 100.0f, ~(1u << 4)));
}
