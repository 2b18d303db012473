/*
 * Places a few colliders in a small world and checks what overlap and ray queries return: which
 * colliders, in what order, how many, and at what cost. A shared fixture puts three overlapping
 * shapes around the origin and one far off, and tests needing other shapes add them on the spot,
 * often on layer 9 so that a mask leaves the shared ones out. No test advances the simulation, so
 * every answer must come from colliders as they stand at the moment of the call.
 */
#include <algorithm>
#include <set>

#include "engine/physics/AllocationCounter.h"
#include "engine/physics/PhysicsFixture.h"

using namespace burrow;
using namespace burrow::test;

namespace {
class QueriesTest : public PhysicsTest {
protected:
    // Three colliders around the origin on layers 0, 3 and 6 (a trigger), one far away.
    void SetUp() override {
        // The base set-up makes this world the current one, so it must run before any object is
        // created.
        PhysicsTest::SetUp();
        physics.SetGravity({0, 0});
        plain = Shape(Ball({0, 0}, 0.5f, nullptr, 0));
        box = Shape(Box({0.6f, 0}, {0.5f, 0.5f}, 3));
        trigger = Shape(Ball({-0.6f, 0}, 0.3f, nullptr, 6));
        trigger->SetIsTrigger(true);
        far = Shape(Ball({50, 0}, 0.5f, nullptr, 0));
    }
    Collider2D *plain = nullptr, *box = nullptr, *trigger = nullptr, *far = nullptr;
};

struct MaskCase {
    const char* name;
    // Bit n admits layer n: 1u << 3 is 8, and 8 >> 3 leaves bit 0 set for an object on layer 3.
    uint32_t mask;
    // The length told to the query, not the real size of the array, which stays 8; it may be zero
    // or negative.
    int bufferLength;
    int expected;
};

class OverlapMaskTest : public QueriesTest, public ::testing::WithParamInterface<MaskCase> {};
}  // namespace

TEST_P(OverlapMaskTest, HonoursMaskAndBufferLength) {
    const MaskCase& c = GetParam();
    Collider2D* buffer[8] = {};
    // The collider at x = 50 is out of reach of a radius 1 circle, so a slot still holding it was
    // never written.
    Collider2D* sentinel = far;
    std::fill(std::begin(buffer), std::end(buffer), sentinel);
    int n = Physics2D::OverlapCircle({0, 0}, 1.0f, c.mask, buffer, c.bufferLength);
    EXPECT_EQ(n, c.expected);
    std::set<Collider2D*> seen;
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE((c.mask >> buffer[i]->gameObject->layer) & 1u);
        EXPECT_NE(buffer[i], far);
        seen.insert(buffer[i]);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n);  // no collider twice
    // A length of -3 is clamped to 0, so all eight slots must be untouched; with length 2, slots 2
    // to 7.
    for (int i = std::max(c.bufferLength, 0); i < 8; ++i) EXPECT_EQ(buffer[i], sentinel);  // nothing past the length
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapMaskTest,
    ::testing::Values(MaskCase{"AllLayers", ~0u, 8, 3}, MaskCase{"OnlyLayer3", 1u << 3, 8, 1},
                      MaskCase{"TriggersCount", 1u << 6, 8, 1}, MaskCase{"Layers0And6", 1u | (1u << 6), 8, 2},
                      MaskCase{"NoLayer", 0u, 8, 0}, MaskCase{"BufferOfTwo", ~0u, 2, 2},
                      MaskCase{"BufferOfOne", ~0u, 1, 1}, MaskCase{"BufferOfZero", ~0u, 0, 0},
                      MaskCase{"NegativeBuffer", ~0u, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, OverlapCircleIsExactNotJustBoundingBoxes) {
    // Inside the box's and the circle's bounding boxes' corner gap, but touching neither shape.
    EXPECT_EQ(Physics2D::OverlapCircle({0.45f, 0.45f}, 0.02f, 1u), nullptr);
    // This centre is about 0.42 from the origin, inside the 0.5 radius; the one above is about
    // 0.64 away, leaving a gap of 0.14 that a 0.02 circle can't bridge.
    EXPECT_EQ(Physics2D::OverlapCircle({0.3f, 0.3f}, 0.02f, 1u), plain);
}

TEST_F(QueriesTest, OverlapBoxTurnsByItsAngle) {
    Collider2D* onDiagonal = Shape(Ball({3, 3}, 0.05f, nullptr, 9));
    Collider2D* onAxis = Shape(Ball({4, 0}, 0.05f, nullptr, 9));
    const uint32_t mask = 1u << 9;
    Collider2D* buffer[4];
    // Returns a set because the order of overlap results doesn't matter here.
    auto hits = [&](float angle) {
        int n = Physics2D::OverlapBox({0, 0}, {10, 0.2f}, angle, mask, buffer, 4);
        return std::set<Collider2D*>(buffer, buffer + n);
    };
    EXPECT_EQ(hits(0), (std::set<Collider2D*>{onAxis}));
    EXPECT_EQ(hits(45), (std::set<Collider2D*>{onDiagonal}));
    EXPECT_EQ(hits(-45), (std::set<Collider2D*>{}));
    // The box reaches 5 each way from its centre, so half a turn maps it onto itself and 225
    // degrees equals 45. The ball at (3, 3) is about 4.24 out, within reach; -45 points to the
    // empty side.
    EXPECT_EQ(hits(225), (std::set<Collider2D*>{onDiagonal}));
}

TEST_F(QueriesTest, RaycastSortsByDistanceOneHitPerCollider) {
    const uint32_t mask = 1u << 9;
    // Created out of order; the far one is a polygon of many triangles.
    Collider2D* mid = Shape(Box({10, 5}, {1, 1}, 9));
    std::vector<std::vector<Vector2>> strip;
    StripTriangles(strip, 14.0f, 16.0f, 4.0f, 6.0f, 8, false);
    PolygonCollider2D* farPoly = Polygon(strip);
    // The Polygon helper takes no layer, so it is set here, before the first query, or the mask
    // would miss the strip.
    farPoly->gameObject->layer = 9;
    Collider2D* near = Shape(Box({6, 5}, {1, 1}, 9));
    RaycastHit2D hits[8];
    // The ray crosses 16 triangles of the strip, more than the buffer holds, yet they must count
    // as one hit. Distances are in world units despite the direction's length of 2: the near box's
    // left face is at 6 - 0.5 = 5.5.
    int n = Physics2D::Raycast({0, 5}, {2, 0}, 30.0f, mask, hits, 8);  // direction need not be unit
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, farPoly);
    EXPECT_NEAR(hits[0].distance, 5.5f, 0.02f);
    EXPECT_NEAR(hits[1].distance, 9.5f, 0.02f);
    EXPECT_NEAR(hits[2].distance, 14.0f, 0.02f);
    EXPECT_NEAR(hits[0].fraction, 5.5f / 30.0f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 5.5f, 0.02f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits[0].transform, near->transform);
    // A short buffer keeps the nearest; a short ray stops early.
    ASSERT_EQ(Physics2D::Raycast({0, 5}, {1, 0}, 30.0f, mask, hits, 2), 2);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    // A range of 7 reaches the face at 5.5 but not the one at 9.5.
    EXPECT_EQ(Physics2D::Raycast({0, 5}, {1, 0}, 7.0f, mask, hits, 8), 1);
    RaycastHit2D single = Physics2D::Raycast({0, 5}, {1, 0}, 30.0f, mask);
    ASSERT_TRUE(single);
    EXPECT_EQ(single.collider, near);
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {-1, 0}, 30.0f, mask));
    EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, 0}, 30.0f, mask, hits, 8), 0);  // no direction
}

TEST_F(QueriesTest, RaycastsCanSkipTriggers) {
    EXPECT_EQ(Physics2D::Raycast({-5, 0}, {1, 0}).collider, trigger);
    Physics2D::raycastsHitTriggers = false;
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
    // The flag is static and outlives this test, so it is put back before the result is checked.
    // With triggers skipped, the ray passes the one starting at x = -0.9 and meets the plain
    // circle at -0.5.
    Physics2D::raycastsHitTriggers = true;
    EXPECT_EQ(hit.collider, plain);
}

TEST_F(QueriesTest, ColliderEnabledThisFrameIsSeenWithoutAStep) {
    Collider2D* fresh = Shape(Ball({20, 20}, 0.5f, nullptr, 0));
    EXPECT_EQ(Physics2D::OverlapCircle({20, 20}, 0.1f), fresh);
    fresh->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapCircle({20, 20}, 0.1f), nullptr);
    EXPECT_FALSE(Physics2D::Raycast({20, 10}, {0, 1}, 20.0f));
    fresh->SetEnabled(true);
    EXPECT_EQ(Physics2D::Raycast({20, 10}, {0, 1}, 20.0f).collider, fresh);
}

TEST_F(QueriesTest, QueriesAllocateNothing) {
    // Many fixtures under the queries, so any per-fixture scratch would show.
    std::vector<std::vector<Vector2>> strip;
    StripTriangles(strip, -3, 3, -2, -1, 60, false);
    Polygon(strip);
    Collider2D* found[16];
    RaycastHit2D hits[16];
    Physics2D::OverlapCircle({0, 0}, 3.0f, ~0u, found, 16);  // first call builds what is pending
    CountAllocations(true);
    int total = 0;
    for (int i = 0; i < 20; ++i) {
        total += Physics2D::OverlapCircle({0, -1}, 2.5f, ~0u, found, 16);
        total += Physics2D::OverlapBox({0, -1}, {4, 3}, 30.0f, ~0u, found, 16);
        total += Physics2D::Raycast({-5, -1.5f}, {1, 0}, 20.0f, ~0u, hits, 16);
        total += Physics2D::Raycast({0, 5}, {0, -1}).collider != nullptr;
    }
    CountAllocations(false);
    EXPECT_EQ(AllocationCount(), 0);
    // Guards against a hollow pass: queries that found nothing could also run without allocating.
    EXPECT_GT(total, 0);
}
