// Camera conversions between world, screen and rays, and the frustum box test.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/NullRenderer.h"

namespace burrow::test {
namespace {

// The test cameras are never handed the renderer, yet they report its 200 x 100 size. It is
// declared before the world, so it is built first and outlives the world's objects.
class CameraTest : public ::testing::Test {
protected:
    NullRenderer screen{200, 100};
    World w;
};

// Removes from d its part along the ray and measures what is left. This needs a unit direction,
// and it treats the ray as a full line: a point behind the origin can also give 0.
float DistanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

TEST_F(CameraTest, ScreenSizeAndAspectFollowTheRendererUnlessFixed) {
    Camera* cam = AddCamera(w, Vector3(0));
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->SetAspect(0.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    // With the override of 0.5 dropped, the aspect is computed from the renderer again, so the
    // resize shows at once: 100 / 400 = 0.25.
    cam->ResetAspect();
    screen.Resize(100, 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.25f);
}

TEST_F(CameraTest, AxesFollowTheLeftHandedConvention) {
    Camera* cam = AddCamera(w, Vector3(1, 2, 3));
    // A point 10 units straight ahead lands in the middle of the screen, (100, 50). The z that
    // comes back is the distance along the camera's forward axis in world units, not a 0 to 1
    // depth value.
    Vector3 ahead = cam->WorldToScreenPoint(Vector3(1, 2, 13));
    EXPECT_NEAR(ahead.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // +x right, +y up (origin bottom-left).
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(2, 2, 13)).x, 100.0f);
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(1, 3, 13)).y, 50.0f);
    // The top edge of the vertical field of view is the top row.
    float half = std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) * 10.0f;
    // At distance 10 the view reaches tan(fov / 2) * 10 above its axis, so that height maps to y =
    // 100, the full screen height.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(1, 2 + half, 13)).y, 100.0f, 1e-2f);
    // Turned to look down -x, forward is -x.
    cam->transform->SetRotation(Euler(Vector3(0, -90, 0)));
    // The camera still stands at x = 1, so x = -9 is 10 units ahead of it.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(-9, 2, 3)).z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsAndRaysInvertEachOther) {
    struct Pose {
        Vector3 position;
        Vector3 euler;
        bool ortho;
    };
    // Both projections are covered, unturned and turned about several axes, so that a mistake in
    // one axis or in rotation order cannot cancel out.
    const Pose poses[] = {{{0, 0, -10}, {0, 0, 0}, false},
                          {{3, 12, -20}, {25, -10, 5}, false},
                          {{-5, 40, 8}, {60, 180, 0}, false},
                          {{0, 0, -10}, {0, 0, 0}, true},
                          {{2, -3, -6}, {10, 30, -15}, true}};
    // x and y are pixels, including two opposite corners and fractions; z is the distance ahead of
    // the camera. Each z must be no nearer than the near plane, or the check that the point lies
    // in front of the ray's origin would fail.
    const Vector3 screens[] = {{100, 50, 5}, {0, 0, 1}, {200, 100, 30}, {13.5f, 87.25f, 12}, {150, 20, 0.5f}};
    for (const Pose& pose : poses) {
        Camera* cam = AddCamera(w, pose.position, Euler(pose.euler));
        cam->orthographic = pose.ortho;
        cam->orthographicSize = 7;
        for (Vector3 s : screens) {
            SCOPED_TRACE(::testing::Message() << "pose " << pose.position.x << "," << pose.position.y
                                              << " screen " << s.x << "," << s.y << "," << s.z);
            Vector3 world = cam->ScreenToWorldPoint(s);
            Vector3 back = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 1e-2f);
            EXPECT_NEAR(back.y, s.y, 1e-2f);
            EXPECT_NEAR(back.z, s.z, 1e-3f);
            // The ray through the screen point passes through the world point, in front of its origin.
            Ray ray = cam->ScreenPointToRay(s);
            // DistanceToRay relies on this unit length.
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f);
            // The distance check alone would accept a point behind the origin. The small negative
            // bound leaves room for rounding when the point lies almost on the near plane.
            EXPECT_GT(glm::dot(world - ray.origin, ray.direction), -1e-3f);
            // And the ray starts on the near plane.
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClipPlane, 1e-3f);
        }
        // Each pose's camera is removed before the next is added, so they do not pile up in the
        // world.
        w.DestroyImmediate(cam->gameObject);
    }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithWorldToScreenPoint) {
    Camera* cam = AddCamera(w, Vector3(2, 1, -7), Euler(Vector3(15, 20, 0)));
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vector3 p : {Vector3(0, 0, 0), Vector3(3, -2, 4), Vector3(-1, 5, 10)}) {
            // Matrices apply right to left: world to camera, then camera to clip space. Dividing
            // by w gives -1 to 1 across the screen, which the checks below map to pixels: 0
            // becomes (0 + 1) * 0.5 * 200 = 100.
            Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(p, 1);
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 200, s.x, 1e-2f);
            EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 100, s.y, 1e-2f);
        }
    }
}

TEST_F(CameraTest, FrustumBoxTest) {
    Camera* cam = AddCamera(w, Vector3(0, 0, 0));
    cam->farClipPlane = 100;
    Plane planes[6];
    cam->CalculateFrustumPlanes(planes);
    struct Case {
        const char* what;
        Bounds box;
        bool visible;
    };
    // A box is its centre and half sizes, so the one across the far plane spans z 95 to 105 around
    // the limit of 100, while the one beyond starts at 119. The side and top cases also depend on
    // the 2:1 aspect and on the field of view the camera was given, which this test leaves alone.
    const Case cases[] = {
        {"straight ahead", {{0, 0, 10}, {1, 1, 1}}, true},
        {"behind the camera", {{0, 0, -10}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, 0, 120}, {1, 1, 1}}, false},
        {"across the far plane", {{0, 0, 100}, {1, 1, 5}}, true},
        {"far off to the right", {{50, 0, 10}, {1, 1, 1}}, false},
        {"straddling the left edge", {{-11.5f, 0, 10}, {1, 1, 1}}, true},
        {"above the top edge", {{0, 8, 10}, {1, 1, 1}}, false},
        {"around the camera itself", {{0, 0, 0}, {2, 2, 2}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Camera::TestPlanesAABB(planes, c.box), c.visible) << c.what;
    // Planes face inward: the point straight ahead is on the positive side of each.
    for (const Plane& p : planes) EXPECT_GT(p.GetDistanceToPoint(Vector3(0, 0, 10)), 0.0f);
}

// The second camera wins over the first because only the first has lost its tag. Disabling the
// second falls back to the untagged one, and deactivating that one's object as well leaves no
// candidate, so the result is null.
TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    // Camera::main is static and takes no world, so the test makes its own world current and
    // clears that again at the end, before w is destroyed.
    World::SetCurrent(&w);
    Camera* a = AddCamera(w, Vector3(0));
    a->gameObject->tag = "Untagged";
    Camera* b = AddCamera(w, Vector3(0));
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::main(), b);
    World::SetCurrent(nullptr);
}

TEST(RayTest, PlaneCastFindsTheCrossingOrRefuses) {
    // The plane z = 5 faces the ray's start. Going along +z from z = 0 crosses it at distance 5;
    // going along -z the crossing would be behind the origin, and going along x there is none, so
    // both are refused.
    Plane ground = Plane::FromNormalAndPoint(Vector3(0, 0, -1), Vector3(0, 0, 5));
    float d = 0;
    EXPECT_TRUE(Raycast(ground, Ray(Vector3(1, 2, 0), Vector3(0, 0, 1)), d));
    EXPECT_NEAR(d, 5.0f, 1e-5f);
    EXPECT_FALSE(Raycast(ground, Ray(Vector3(1, 2, 0), Vector3(0, 0, -1)), d));
    EXPECT_FALSE(Raycast(ground, Ray(Vector3(1, 2, 0), Vector3(1, 0, 0)), d));
}

TEST(BoundsTest, EncapsulateContainsAndTransform) {
    // Zero half sizes make a single point at the origin, which stays inside as the bounds grow.
    // The point stretches them to x 0..2 and y -1..0; the box, spanning (-2, 0, 0) to (0, 2, 2),
    // then gives the corners checked below.
    Bounds b{{0, 0, 0}, {0, 0, 0}};
    b.Encapsulate(Vector3(2, -1, 0));
    b.Encapsulate(Bounds{{-1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(b.min(), Vector3(-2, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 2, 2));
    // The far corner itself counts as inside.
    EXPECT_TRUE(b.Contains(Vector3(2, 2, 2)));
    EXPECT_FALSE(b.Contains(Vector3(2.01f, 0, 1)));
    // A unit box turned 45 degrees about z grows to sqrt(2) wide.
    Matrix4x4 m = glm::mat4_cast(Euler(Vector3(0, 0, 45)));
    // glm stores matrices by column, so m[3] is the translation. It moves the centre to x = 10,
    // while the half width becomes 0.5 * (cos 45 + sin 45), about 0.707, and z keeps its 0.5.
    m[3] = Vector4(10, 0, 0, 1);
    Bounds t = Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}.Transformed(m);
    EXPECT_NEAR(t.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(t.extents.x, std::sqrt(2.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(t.extents.z, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace burrow::test
