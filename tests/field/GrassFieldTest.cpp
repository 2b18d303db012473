/*
 * Checks a single chunk from cut to mesh. A cut is turned into whole clip units, 100000 to a world
 * unit, and clipped out of m_polys and m_polyTree at once; it then only sets generateMesh. A later
 * frame triangulates the tree and fills the flat mesh and the collider's paths from the same
 * triangles. That rebuild is throttled, so tests run two frames of 1/60 s before they read
 * triangles, mesh or collider. Outline cuts through RemovePoint are the exception and rebuild
 * within the call.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "FieldTestKit.h"
#include "engine/physics/AllocationCounter.h"

namespace burrow {
namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;

// Searches the whole contour, so a test does not depend on the vertex at which the clipper starts
// it.
bool HasPoint(const Path& p, IntPoint q) {
    return std::find_if(p.begin(), p.end(), [&](const IntPoint& a) { return a.X == q.X && a.Y == q.Y; }) !=
           p.end();
}

// The default size of 10 x 20 gives 1000000 x 2000000 clip units. Comparing whole paths also fixes
// the start corner and the direction of the contour. The flag is already down because the first
// mesh was built on creation.
TEST_F(FieldTest, FreshChunkIsTheFullRectangle) {
    GrassField* g = PlainChunk();
    ASSERT_EQ(g->m_polys.size(), 1u);
    const Path expected{{0, 0}, {1000000, 0}, {1000000, 2000000}, {0, 2000000}};
    EXPECT_EQ(g->m_polys[0], expected);
    EXPECT_EQ(OuterCount(g->m_polyTree), 1);
    EXPECT_FALSE(g->generateMesh);
}

// Truncation differs from both rounding and flooring: 0.123456 is 12345.6 units and becomes 12345,
// where rounding gives 12346; -0.0000149 is -1.49 units and becomes -1, where flooring gives -2.
TEST(GrassFieldConvert, SinglePrecisionProductTruncatedTowardZero) {
    struct Case {
        float v;
        ClipperLib::cInt units;
    } cases[] = {
        {0.123456f, 12345},
        {-0.123456f, -12345},
        {-0.0000149f, -1},
        {0.0000149f, 1},
        // The float product rounds up to a whole number where the exact product stays below it.
        {0.00003f, 3},
        {-0.00003f, -3},
        {0.7f, 70000},
        {1e-6f, 0},
        {10.0f, 1000000},
        {20.0f, 2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        // The negated value goes in as the second coordinate, so each case also shows that v and
        // -v give opposite units.
        const IntPoint p = GrassField::Convert(c.v, -c.v);
        EXPECT_EQ(p.X, c.units);
        EXPECT_EQ(p.Y, -c.units);
    }
}

// On the unrotated chunk, world z is the field's second coordinate. The first vertex lies at angle
// 0, so centre (5, 10) with radius 1 gives (6, 10), or 600000, 1000000 in clip units; delta is the
// angle between neighbouring vertices.
TEST_F(FieldTest, DiscStartsOnPlusXWithThirtyVertices) {
    GrassField* g = PlainChunk();
    g->DeformUpdate(Vector3(5, 0, 10), 1.0f);  // field point (5, 10)
    ASSERT_EQ(g->m_polys.size(), 2u);
    const Path& hole = g->m_polys[1];
    EXPECT_EQ(hole.size(), 30u);
    EXPECT_TRUE(HasPoint(hole, IntPoint(600000, 1000000)));
    EXPECT_FLOAT_EQ(g->delta, 6.2831855f / 30.0f);
    // The cutter's outline is emptied after the cut, so its points cannot run into the outline of
    // the next one.
    EXPECT_TRUE(g->poly.empty());
    EXPECT_TRUE(g->generateMesh);
}

// A point counts as inside when it lies strictly within the chunk's box widened by the radius on
// each side. With radius 1 the low x limit is -6, so -5.5 passes and -6 does not.
TEST_F(FieldTest, InsideTestsHaveTheRadiusAsMarginOnEverySide) {
    GrassField* g = AuthoredChunk();  // world x from -5 to 5, y from 0 to 20
    struct Case {
        Vector2 p;
        float radius;
        bool inside;
    } cases[] = {
        {{-5.0f, 10}, 0, false},                           // exactly on the chunk's x, no margin: strict
        {{-5.0f, 10}, 1, true},   {{-5.5f, 10}, 1, true},  // 0.5 to the left of the near x edge
        {{-6.0f, 10}, 1, false},                           // strict
        {{-4.999f, 10}, 0, true}, {{5.5f, 10}, 1, true},   // 0.5 beyond the far x edge
        {{6.0f, 10}, 1, false},                            // strict
        {{0, -0.5f}, 1, true},    {{0, -1.0f}, 1, false}, {{0, 20.9f}, 1, true},
        {{0, 21.0f}, 1, false},   {{0, 21.9f}, 2, true},  // a stroke's padded test: 1.9 beyond the top with
                                                          // radius 1 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y << " r " << c.radius);
        EXPECT_EQ(g->isInside(Vector3(c.p, 0), c.radius), c.inside);
    }
    EXPECT_FALSE(g->isInside(std::vector<Vector3>{}, 1.0f));
    // One point within reach is enough: x = -9 is far outside, but (0, 10) lies in the chunk. An
    // empty list has no such point.
    EXPECT_TRUE(g->isInside(std::vector<Vector3>{{-9, 10, 0}, {0, 10, 0}}, 1.0f));
}

// The number of samples picks the shape of the cut: none cuts nothing, one cuts a disc at the
// sample, and two or more cut the outline through the cap points. The caps are placed far from the
// samples here, so the place of the hole shows which shape was used.
TEST_F(FieldTest, StrokeStepCutsNothingADiscOrTheCapOutline) {
    GrassField* g = PlainChunk();
    std::vector<Transform*> caps;
    // A 1 x 1 square of cap points at field (2..3, 4..5): cut only by steps of two or more samples.
    for (Vector3 p : {Vector3(2, 0, 4), Vector3(3, 0, 4), Vector3(3, 0, 5), Vector3(2, 0, 5)}) {
        GameObject* c = world.CreateObject("Cap");
        c->transform()->SetPosition(p);
        caps.push_back(c->transform());
    }
    const double full = MaterialArea(g);

    g->DeformUpdate(std::vector<Vector3>{}, caps);
    EXPECT_FALSE(g->generateMesh);
    EXPECT_DOUBLE_EQ(MaterialArea(g), full);

    g->DeformUpdate(std::vector<Vector3>{{7, 0, 15}}, caps);  // one sample: a disc of m_circleRadius
    const double disc = 0.5 * 30 * std::sin(2 * M_PI / 30);
    EXPECT_NEAR(full - MaterialArea(g), disc, 1e-4);
    EXPECT_FALSE(InMaterial(g, Vector3(7, 0, 15)));
    EXPECT_TRUE(InMaterial(g, Vector3(2.5f, 0, 4.5f)));

    const double before = MaterialArea(g);
    g->DeformUpdate(std::vector<Vector3>{{7, 0, 15}, {7.4f, 0, 15}}, caps);
    // Only the 1 x 1 square goes. The samples' own positions add nothing to the shape, and the
    // disc around (7, 15) is already dug.
    EXPECT_NEAR(before - MaterialArea(g), 1.0, 1e-6);
    EXPECT_FALSE(InMaterial(g, Vector3(2.5f, 0, 4.5f)));
}

// The stroke lies 3 above the top edge, outside its padded margin of 1 + 1, and the disc lies 15
// beyond the side with radius 1. Both are turned away before clipping, so not even a rebuild is
// scheduled.
TEST_F(FieldTest, StrokeAwayFromTheChunkChangesNothing) {
    GrassField* g = AuthoredChunk();
    g->DeformUpdate(std::vector<Vector3>{{0, 23, 0}, {0, 23.4f, 0}}, {});
    g->DeformUpdate(Vector3(20, 10, 0), 1.0f);
    EXPECT_FALSE(g->generateMesh);
    EXPECT_EQ(g->m_polys.size(), 1u);
}

// The first rebuild has to finish so that the flag is down; otherwise the last check would pass on
// the flag left by the first cut.
TEST_F(FieldTest, ASecondIdenticalCutOnlySchedulesARebuild) {
    GrassField* g = PlainChunk();
    g->DeformUpdate(Vector3(5, 0, 10), 1.0f);
    Frames(2);
    ASSERT_FALSE(g->generateMesh);
    const ClipperLib::Paths after = g->m_polys;
    g->DeformUpdate(Vector3(5, 0, 10), 1.0f);
    EXPECT_EQ(g->m_polys, after);
    EXPECT_TRUE(g->generateMesh);
}

// Triangles share no vertices in the flat mesh, so two triangles need six vertices and the indices
// simply count up.
TEST_F(FieldTest, InitialRebuildGivesTwoTrianglesAndTwoPaths) {
    GrassField* g = AuthoredChunk();
    EXPECT_EQ(g->triangles.size(), 2u);
    EXPECT_EQ(g->FlatVertices.size(), 6u);
    EXPECT_EQ(g->FlatTriangles, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(g->polygonCollider2D->pathCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(g->polygonCollider2D->GetPath(i).size(), 3u);
    // Texture coordinates are the vertex's own field position, so a spot keeps its texture however
    // the triangles around it change.
    for (size_t i = 0; i < g->FlatVertices.size(); ++i)
        EXPECT_EQ(g->uvs[i], Vector2(g->FlatVertices[i].x, g->FlatVertices[i].y));
    // The slab: near face on the field plane, far face behind it, away from the camera.
    const Bounds b = g->meshRenderer ? g->meshRenderer->bounds() : g->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(b.min().x, -5, 1e-4);
    EXPECT_NEAR(b.max().x, 5, 1e-4);
    EXPECT_NEAR(b.min().y, 0, 1e-4);
    EXPECT_NEAR(b.max().y, 20, 1e-4);
    EXPECT_NEAR(b.min().z, 0, 1e-4);
    EXPECT_GT(b.max().z, 0.5f);
}

TEST_F(FieldTest, HoleTriangulatesAroundItAndEveryTriangleIsAPath) {
    GrassField* g = AuthoredChunk();
    g->DeformUpdate(Vector3(0, 10, 0), 2.0f);
    ASSERT_EQ(OuterCount(g->m_polyTree), 1);
    ASSERT_EQ(g->m_polyTree.GetFirst()->ChildCount(), 1);
    Frames(2);
    ASSERT_FALSE(g->generateMesh);
    const size_t n = g->triangles.size();
    // Each of the hole's 30 edges needs a triangle of its own. With 4 corners and 30 hole
    // vertices, the least is 34 + 2 - 2 = 34 triangles.
    ASSERT_GT(n, 30u);
    ASSERT_EQ(g->FlatVertices.size(), 3 * n);
    EXPECT_EQ(g->polygonCollider2D->pathCount(), static_cast<int>(n));
    double area = 0;
    for (size_t k = 0; k < n; ++k) {
        const TriTriangle& t = g->triangles[k];
        const Vector2 c((t.points[0].x + t.points[1].x + t.points[2].x) / 3e5,
                        (t.points[0].y + t.points[1].y + t.points[2].y) / 3e5);
        // The hole's sides come as near as 2 * cos(6 degrees), about 1.989, to its centre, so the
        // centroid of a triangle in the material lies farther out than 1.9.
        EXPECT_GT(glm::distance(c, Vector2(5, 10)), 1.9f) << "triangle " << k << " lies in the hole";
        area += TriArea(Vector2(t.points[0].x, t.points[0].y), Vector2(t.points[1].x, t.points[1].y),
                        Vector2(t.points[2].x, t.points[2].y)) /
                1e10;
        // Path k is triangle k's three flat vertices.
        const std::vector<Vector2>& path = g->polygonCollider2D->GetPath(static_cast<int>(k));
        ASSERT_EQ(path.size(), 3u);
        for (int m = 0; m < 3; ++m)
            EXPECT_EQ(path[static_cast<size_t>(m)],
                      Vector2(g->FlatVertices[3 * k + m].x, g->FlatVertices[3 * k + m].y));
    }
    // Equal areas rule out gaps in the material; together with the centroid check above they also
    // rule out triangles spread over the hole.
    EXPECT_NEAR(area, MaterialArea(g), 1e-6);
}

// With a hole or a notch the chunk's border runs are triangulated in steps of at most 2 m, so no
// sliver reaches from a far corner across the channel; the triangles still cover the material.
TEST_F(FieldTest, BorderOfAPieceWithAHoleOrANotchIsTriangulatedInShortSteps) {
    struct Case {
        const char* name;
        Vector3 centre;  // world; the chunk spans x -5..5
    } cases[] = {{"hole", {0, 10, 0}}, {"notch", {-5, 10, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrassField* g = AuthoredChunk();
        g->DeformUpdate(c.centre, 2.0f);
        Frames(2);
        ASSERT_FALSE(g->triangles.empty());
        double area = 0, longest = 0;
        for (const TriTriangle& t : g->triangles) {
            area += TriArea(Vector2(t.points[0].x, t.points[0].y), Vector2(t.points[1].x, t.points[1].y),
                            Vector2(t.points[2].x, t.points[2].y)) /
                    1e10;
            for (int m = 0; m < 3; ++m) {
                const TriPoint& a = t.points[m];
                const TriPoint& b = t.points[(m + 1) % 3];
                // An edge runs along the border only if both ends lie on the same wall: x at 0 or
                // 1000000, y at 0 or 2000000 clip units.
                const bool border =
                    (a.x == b.x && (a.x == 0 || a.x == 1e6)) || (a.y == b.y && (a.y == 0 || a.y == 2e6));
                if (border) longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
            }
        }
        // Shows that some border edge was found; with none, the limit of 200000 units (2 m) below
        // would hold without testing anything.
        EXPECT_GT(longest, 0.0);
        EXPECT_LE(longest, 2e5);
        EXPECT_NEAR(area, MaterialArea(g), 1e-6);
    }
}

// Only the cut itself (Clipper) allocates: the throttled rebuild it schedules (triangulation, flat
// mesh, slab, collider paths and their fixtures) runs in storage the chunk made at its creation.
TEST_F(FieldTest, RebuildsOfADugChunkAllocateNothing) {
    GrassField* g = AuthoredChunk();
    Frames(2);
    size_t triangles = g->triangles.size();
    // Neighbouring centres are about 1.25 apart and the discs are 1 wide, so no two overlap. Each
    // cut opens a new hole, and the triangle count must grow every time.
    for (int k = 0; k < 12; ++k) {
        g->DeformUpdate(Vector3(-3.5f + 0.6f * static_cast<float>(k), 4.0f + 1.1f * static_cast<float>(k), 0),
                        0.5f);
        const int64_t rebuilds = GrassField::rebuildCount;
        // Counting starts after the cut, since clipping may allocate, and covers just the two
        // frames in which the rebuild falls.
        test::CountAllocations(true);
        Frames(2);
        test::CountAllocations(false);
        EXPECT_EQ(test::AllocationCount(), 0) << "cut " << k;
        // Exactly one rebuild ran while counting, so zero allocations cannot simply mean that
        // nothing was rebuilt.
        EXPECT_EQ(GrassField::rebuildCount, rebuilds + 1);
        EXPECT_GT(g->triangles.size(), triangles);
        triangles = g->triangles.size();
    }
    EXPECT_EQ(g->polygonCollider2D->pathCount(), static_cast<int>(triangles));
    EXPECT_GE(g->polygonCollider2D->shapeCount(), static_cast<int>(triangles) / 2);
}

// A cut over ground already dug leaves the contours as they are without calling Clipper (nothing
// allocated); one reaching the wall still cuts it.
TEST_F(FieldTest, CutOverDugGroundSkipsClipperButACutReachingTheWallCuts) {
    GrassField* g = PlainChunk();
    g->DeformUpdate(Vector3(5, 0, 10), 2.0f);
    const ClipperLib::Paths dug = g->m_polys;
    const double area = MaterialArea(g);
    // Lowered by hand so that the check after the next cut sees the flag that cut raises, not the
    // one left over from the first.
    g->generateMesh = false;

    test::CountAllocations(true);
    // This disc reaches 0.5 + 1 = 1.5 from the hole's centre, within even the nearest side of the
    // hole at about 1.989.
    g->DeformUpdate(Vector3(5, 0, 10.5f), 1.0f);
    test::CountAllocations(false);
    EXPECT_EQ(test::AllocationCount(), 0);
    EXPECT_EQ(g->m_polys, dug);
    EXPECT_TRUE(g->generateMesh);
    EXPECT_TRUE(g->poly.empty());

    // This one reaches 1.5 + 1 = 2.5 and so passes the hole's edge at 2. The point at 12.3 is 2.3
    // from the first centre, hence still material, but only 0.8 from the new one.
    g->DeformUpdate(Vector3(5, 0, 11.5f), 1.0f);
    EXPECT_LT(MaterialArea(g), area - 0.1);
    EXPECT_FALSE(InMaterial(g, Vector3(5, 0, 12.3f)));
}

// The band overshoots both side walls and leaves two rectangles, each 9 high and made of two
// triangles. Triangles 0 and 1 must lie in the tree's first piece and 2 and 3 outside it, so
// pieces are never interleaved.
TEST_F(FieldTest, SplitMaterialTriangulatesPieceByPieceInTreeOrder) {
    GrassField* g = PlainChunk();
    std::vector<Transform*> band;
    for (Vector3 p : {Vector3(-1, 0, 9), Vector3(11, 0, 9), Vector3(11, 0, 11), Vector3(-1, 0, 11)}) {
        GameObject* c = world.CreateObject("Band");
        c->transform()->SetPosition(p);
        band.push_back(c->transform());
    }
    g->DeformUpdate(std::vector<Vector3>{{5, 0, 10}, {5.4f, 0, 10}}, band);
    ASSERT_EQ(OuterCount(g->m_polyTree), 2);
    ASSERT_EQ(g->m_polys.size(), 2u);
    Frames(2);
    ASSERT_EQ(g->triangles.size(), 4u);
    const Path& first = g->m_polyTree.GetFirst()->Contour;
    for (size_t k = 0; k < 4; ++k) {
        const TriTriangle& t = g->triangles[k];
        const IntPoint c(static_cast<ClipperLib::cInt>((t.points[0].x + t.points[1].x + t.points[2].x) / 3),
                         static_cast<ClipperLib::cInt>((t.points[0].y + t.points[1].y + t.points[2].y) / 3));
        EXPECT_EQ(ClipperLib::PointInPolygon(c, first) != 0, k < 2) << "triangle " << k;
    }
}

// The time adds up over the frames: ten of 0.0019 s make 0.019 and are too few, the eleventh makes
// 0.0209 and triggers the rebuild, which sets the time back to 0.
TEST_F(FieldTest, TenCutsWithinTheThrottleCostOneRebuild) {
    GrassField* g = AuthoredChunk();
    const int64_t start = GrassField::rebuildCount;
    for (int k = 0; k < 10; ++k) {
        g->DeformUpdate(Vector3(-3.0f + 0.6f * k, 5, 0), 0.5f);
        world.Frame(0.0019f);
    }
    EXPECT_EQ(GrassField::rebuildCount, start);
    EXPECT_TRUE(g->generateMesh);
    world.Frame(0.0019f);
    EXPECT_EQ(GrassField::rebuildCount, start + 1);
    EXPECT_FALSE(g->generateMesh);
    EXPECT_FLOAT_EQ(g->time, 0.0f);

    // Cut every frame at 60 frames per second: a rebuild every second frame.
    for (int k = 0; k < 10; ++k) {
        // One frame of about 0.0167 s falls short of the throttle and two make 0.033, so ten
        // frames give five rebuilds.
        g->DeformUpdate(Vector3(-3.0f + 0.6f * k, 15, 0), 0.5f);
        world.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(GrassField::rebuildCount, start + 1 + 5);
}

// A failed triangulation must leave the last good mesh and collider in place, so the player still
// meets the shape from before.
TEST_F(FieldTest, RefusedContourKeepsMeshAndCollider) {
    GrassField* g = AuthoredChunk();
    g->DeformUpdate(Vector3(0, 10, 0), 1.0f);
    Frames(2);
    const std::vector<Vector3> mesh = g->m_mesh->vertices;
    const int paths = g->polygonCollider2D->pathCount();
    const std::vector<Vector2> path0 = g->polygonCollider2D->GetPath(0);
    const int64_t rebuilds = GrassField::rebuildCount;

    // A hole moved outside its outer contour: the triangulator refuses it.
    ClipperLib::PolyNode* hole = g->m_polyTree.GetFirst()->Childs[0];
    // 5000000 units are 50 world units, far beyond a chunk 10 wide. Only the tree is altered;
    // m_polys stays intact, which lets the next cut recover.
    for (IntPoint& p : hole->Contour) p.X += 5000000;
    g->generateMesh = true;
    Frames(2);
    // The refused attempt counts as a rebuild and lowers the flag, so the same bad contour is not
    // tried again each frame.
    EXPECT_EQ(GrassField::rebuildCount, rebuilds + 1);
    EXPECT_FALSE(g->generateMesh);
    EXPECT_EQ(g->m_mesh->vertices, mesh);
    EXPECT_EQ(g->polygonCollider2D->pathCount(), paths);
    EXPECT_EQ(g->polygonCollider2D->GetPath(0), path0);

    // The next cut clips the polygons as they are and rebuilds from them.
    g->DeformUpdate(Vector3(0, 4, 0), 1.0f);
    Frames(2);
    EXPECT_NE(g->m_mesh->vertices, mesh);
    EXPECT_EQ(g->polygonCollider2D->pathCount(), static_cast<int>(g->triangles.size()));
}

// The outline overshoots the chunk by 1 on every side. Unlike a refused contour, empty material is
// a valid result, so the old mesh and paths must be cleared and not kept.
TEST_F(FieldTest, EmptyMaterialGivesEmptyMeshAndNoPaths) {
    GrassField* g = AuthoredChunk();
    std::vector<Transform*> cover;
    for (Vector3 p : {Vector3(-6, -1, 0), Vector3(6, -1, 0), Vector3(6, 21, 0), Vector3(-6, 21, 0)}) {
        GameObject* c = world.CreateObject("Cover");
        c->transform()->SetPosition(p);
        cover.push_back(c->transform());
    }
    g->DeformUpdate(std::vector<Vector3>{{0, 10, 0}, {0, 10.4f, 0}}, cover);
    Frames(2);
    EXPECT_TRUE(g->m_polys.empty());
    EXPECT_TRUE(g->triangles.empty());
    EXPECT_TRUE(g->m_mesh->vertices.empty());
    EXPECT_EQ(g->polygonCollider2D->pathCount(), 0);
}

// The outline's box has to contain the chunk's box, not the other way round: a small outline
// within the chunk gives false, while an excess of 0.001 on each side is enough for true.
TEST_F(FieldTest, ChunkRemovalNeedsTheOutlineToCoverTheWholeChunk) {
    GrassField* g = AuthoredChunk();  // box x -5..5, y 0..20
    struct Case {
        Vector2 lo, hi;
        bool full;
    } cases[] = {
        {{-1, 9}, {1, 11}, false},                      // a small outline inside the chunk
        {{-6, -1}, {6, 21}, true},                      // covering it
        {{-5.001f, -0.001f}, {5.001f, 20.001f}, true},  // just its box
        {{-6, -1}, {6, 10}, false},                     // covering half of it
        {{10, 0}, {12, 2}, false},                      // beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo.x << "," << c.lo.y << " .. " << c.hi.x << "," << c.hi.y);
        EXPECT_EQ(g->isFullInside(Bounds::FromMinMax(Vector3(c.lo, -1), Vector3(c.hi, 1))), c.full);
    }
}

std::vector<Vector3> Square(Vector2 lo, Vector2 hi) {
    return {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
}

Bounds BoxOf(const std::vector<Vector3>& pts) {
    // Starts as a box of no size at the first point, so the world's origin is not drawn in by
    // mistake. The list must not be empty.
    Bounds b = Bounds::FromCenterSize(pts[0], Vector3(0));
    for (const Vector3& p : pts) b.Encapsulate(p);
    return b;
}

// The return value tells whether the outline touched the chunk. The 2 x 2 square removes 4 of 200,
// and mesh and collider are up to date without running a frame.
TEST_F(FieldTest, OutlineCutRebuildsAtOnceAndKeepsSmallOutlinesFromRemovingTheChunk) {
    GrassField* g = AuthoredChunk();
    const std::vector<Vector3> outline = Square({-1, 9}, {1, 11});
    const int64_t rebuilds = GrassField::rebuildCount;
    EXPECT_TRUE(g->RemovePoint(outline, BoxOf(outline)));
    EXPECT_FALSE(g->removed);
    EXPECT_TRUE(g->meshRenderer->enabled());
    EXPECT_NEAR(MaterialArea(g), 200.0 - 4.0, 1e-3);
    EXPECT_EQ(GrassField::rebuildCount, rebuilds + 1);
    EXPECT_FALSE(g->generateMesh);
    EXPECT_EQ(g->polygonCollider2D->pathCount(), static_cast<int>(g->triangles.size()));
    EXPECT_GT(g->triangles.size(), 2u);

    const std::vector<Vector3> away = Square({20, 9}, {22, 11});
    EXPECT_FALSE(g->RemovePoint(away, BoxOf(away)));
    EXPECT_EQ(GrassField::rebuildCount, rebuilds + 1);
}

// Removal hides the chunk and switches its collider off but leaves the object alive, so
// InitMeshNow can bring the same chunk back with its full 10 x 20 of material.
TEST_F(FieldTest, OutlineCoveringTheChunkRemovesIt) {
    GrassField* g = AuthoredChunk();
    const std::vector<Vector3> outline = Square({-6, -1}, {6, 21});
    EXPECT_TRUE(g->RemovePoint(outline, BoxOf(outline)));
    EXPECT_TRUE(g->removed);
    EXPECT_FALSE(g->meshRenderer->enabled());
    EXPECT_FALSE(g->polygonCollider2D->enabled());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "is Full Inside"), logs.end());
    EXPECT_FALSE(g->gameObject->IsDestroyed());

    g->InitMeshNow();
    EXPECT_FALSE(g->removed);
    EXPECT_TRUE(g->meshRenderer->enabled());
    EXPECT_TRUE(g->polygonCollider2D->enabled());
    EXPECT_NEAR(MaterialArea(g), 200.0, 1e-6);
}

// The chunk spans y 30 .. 50, so coordinates left in the chunk's own frame would fail these
// checks. The outer contour comes first and its points lie on the walls; the hole's 30 points lie
// 1 from (0, 40).
TEST_F(FieldTest, DumpGivesEveryContourInWorldUnits) {
    GrassField* g = AuthoredChunk(30.0f);
    g->DeformUpdate(Vector3(0, 40, 0), 1.0f);
    TraceFields out;
    DumpField(out);
    ASSERT_EQ(out["chunks"].size(), 1u);
    const TraceFields& paths = out["chunks"][0]["paths"];
    ASSERT_EQ(paths.size(), 2u);
    for (const auto& p : paths[0]) {
        const float x = p[0].get<float>(), y = p[1].get<float>();
        EXPECT_TRUE(std::abs(std::abs(x) - 5) < 1e-3 || std::abs(y - 30) < 1e-3 || std::abs(y - 50) < 1e-3);
    }
    ASSERT_EQ(paths[1].size(), 30u);
    for (const auto& p : paths[1])
        EXPECT_NEAR(glm::distance(Vector2(p[0].get<float>(), p[1].get<float>()), Vector2(0, 40)), 1.0f, 1e-3);
}

}  // namespace
}  // namespace burrow
