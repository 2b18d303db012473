/*
 * Runs the field cutters against a two-chunk field and checks both things a cut touches: the
 * chunks' polygons and the digging grid's cells. DoCut finds the manager by itself. A circle
 * leaves its chunks flagged with generateMesh for a later frame, while an outline rebuilds them
 * inside the call. GrassField::rebuildCount is shared by all chunks and keeps running, so tests
 * take a reading first and compare the difference.
 */
#include "FieldTestKit.h"
#include "field/CircleCut.h"
#include "field/CutGrassPoints.h"
#include "field/PointCutReRange.h"

namespace burrow {
namespace {

class CutterTest : public FieldTest {
protected:
    // The base set-up comes first, then the rig, and the grid is picked up from Instance after
    // that. A failed ASSERT here also keeps the test body from running, so the tests use grid
    // without checking it.
    void SetUp() override {
        FieldTest::SetUp();
        manager = Rig(0.0f);
        manager->InitGrassFieldChunks(2);  // world x -5 .. 5, y 0 .. 40
        grid = DiggingSystem::Instance;
        ASSERT_NE(grid, nullptr);
        grid->GenerateCells(44);
    }
    int DugCount() const {
        int n = 0;
        for (const Cell& c : grid->cells) n += c.digged ? 1 : 0;
        return n;
    }

    GrassFieldManager* manager = nullptr;
    DiggingSystem* grid = nullptr;
};

TEST_F(CutterTest, CircleOutsideEveryChunkOnlyMarksTheGrid) {
    GameObject* go = world.CreateObject("Cut");
    // The circle spans x 18 to 22, well clear of the field's edge at x = 5.
    go->transform()->SetPosition(Vector3(20, 10, 0));
    CircleCut* cut = go->AddComponent<CircleCut>();
    cut->CutRaduis = 2;
    // Marking fresh cells with sound would set this back to 0, so finding 100 afterwards shows
    // that the cut was silent.
    grid->activeTime = 100;
    cut->DoCut();
    EXPECT_EQ(cut->grassField, manager);
    for (GrassField* g : manager->grassFields) {
        EXPECT_FALSE(g->generateMesh);
        EXPECT_EQ(g->m_polys.size(), 1u);
    }
    // Row by row from the centre: 5 cells, then 3 on each side, then 1 on each side, 5 + 6 + 2 =
    // 13.
    EXPECT_EQ(DugCount(), 13);  // the cells within 2 of (20, 10)
    EXPECT_EQ(grid->activeTime, 100.0f);
}

TEST_F(CutterTest, CircleCutsTheChunksItConcernsOnTheirNextRebuild) {
    GameObject* go =
        Instantiate(Template::Load("templates/CutCircle"), Vector3(0, 20.5f, 0), Quaternion(1, 0, 0, 0));
    CircleCut* cut = go->GetComponent<CircleCut>();
    cut->DoCut();
    for (GrassField* g : manager->grassFields) {
        EXPECT_TRUE(g->generateMesh);
        // The chunks meet at y = 20, so each is probed on its own side of the border. Both points
        // already read as cut although the rebuild is still pending.
        EXPECT_FALSE(InMaterial(g, Vector3(0, g == manager->grassFields[0] ? 19.5f : 20.6f, 0)));
    }
    EXPECT_GT(DugCount(), 0);
}

// A stroke along the border between two chunks cuts both every frame: they take turns to rebuild
// instead of both rebuilding in the same frame, and each still rebuilds every second frame.
TEST_F(CutterTest, TwoChunksCutEveryFrameRebuildInTurns) {
    std::vector<int> rebuiltAt[2];
    for (int frame = 0; frame < 12; ++frame) {
        // The 0.5 radius reaches over the border at y = 20, and the 0.6 step takes x from -4 to
        // 2.6, so both chunks have something new to cut in each of the 12 frames.
        for (GrassField* g : manager->grassFields) g->DeformUpdate(Vector3(-4.0f + 0.6f * frame, 20.0f, 0), 0.5f);
        // A flag that is up before the frame and down after it means the chunk rebuilt in that
        // frame.
        bool before[2] = {manager->grassFields[0]->generateMesh, manager->grassFields[1]->generateMesh};
        world.Frame(1.0f / 60.0f);
        for (int c = 0; c < 2; ++c)
            if (before[c] && !manager->grassFields[static_cast<size_t>(c)]->generateMesh) rebuiltAt[c].push_back(frame);
    }
    // Strict turns over 12 frames give six rebuilds each; five leaves room for one lost at either
    // end.
    ASSERT_GE(rebuiltAt[0].size(), 5u);
    ASSERT_GE(rebuiltAt[1].size(), 5u);
    for (int a : rebuiltAt[0])
        EXPECT_EQ(std::count(rebuiltAt[1].begin(), rebuiltAt[1].end(), a), 0) << "both chunks rebuilt in frame " << a;
    for (int c = 0; c < 2; ++c)
        for (size_t k = 1; k < rebuiltAt[c].size(); ++k) EXPECT_LE(rebuiltAt[c][k] - rebuiltAt[c][k - 1], 2);
}

TEST_F(CutterTest, OutlineSamplesTheSplineUpToButNotIncludingItsEnd) {
    GameObject* go = world.CreateObject("Outline");
    // Both an offset and a rotation, so samples left in local space would miss the expected
    // points.
    go->transform()->SetPositionAndRotation(Vector3(1, 10, 0), Euler(Vector3(0, 0, 30)));
    CutGrassPoints* cut = go->AddComponent<CutGrassPoints>();
    cut->spline.closed = false;
    cut->spline.points = {{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}};
    cut->DoCut();
    ASSERT_EQ(cut->points.size(), 40u);
    // The step is 1/40: sample 0 is at 0 and sample 39 at 0.975, so 1 itself is never reached.
    for (int i = 0; i < 40; ++i) {
        const Vector3 expected =
            go->transform()->TransformPoint(cut->spline.GetPoint(0.025f * static_cast<float>(i)));
        EXPECT_NEAR(glm::distance(cut->points[static_cast<size_t>(i)], expected), 0.0f, 1e-5f)
            << "sample " << i;
    }
    EXPECT_NEAR(glm::distance(cut->points[0], go->transform()->TransformPoint(Vector3(-2, -1, 0))), 0.0f,
                1e-5f);
    const Vector3 end = go->transform()->TransformPoint(Vector3(-2, 1, 0));
    for (const Vector3& p : cut->points) EXPECT_GT(glm::distance(p, end), 0.05f);
    EXPECT_EQ(cut->grassField, manager);
    EXPECT_FALSE(InMaterial(manager->grassFields[0], Vector3(1, 10, 0)));
}

TEST_F(CutterTest, OutlineAcrossTwoChunksIsCutFromBoth) {
    GameObject* go =
        Instantiate(Template::Load("templates/CutOutline"), Vector3(0, 20, 0), Quaternion(1, 0, 0, 0));
    CutGrassPoints* cut = go->GetComponent<CutGrassPoints>();
    // Read just before the cut, and no frame follows, so the two extra rebuilds are DoCut's own,
    // one per chunk.
    const int64_t rebuilds = GrassField::rebuildCount;
    cut->DoCut();
    EXPECT_EQ(GrassField::rebuildCount, rebuilds + 2);
    GrassField* lower = manager->grassFields[0];
    GrassField* upper = manager->grassFields[1];
    EXPECT_FALSE(InMaterial(lower, Vector3(0, 19.5f, 0)));
    EXPECT_FALSE(InMaterial(upper, Vector3(0, 20.5f, 0)));
    EXPECT_TRUE(InMaterial(lower, Vector3(0, 17, 0)));
    EXPECT_TRUE(InMaterial(upper, Vector3(0, 23, 0)));
    EXPECT_FALSE(lower->removed);
    EXPECT_FALSE(upper->removed);
    EXPECT_GT(DugCount(), 0);
    // A whole chunk is 10 wide and 20 high, 200 in area. The losses are summed because the outline
    // is split between the two.
    const double cutArea = (200 - MaterialArea(lower)) + (200 - MaterialArea(upper));
    EXPECT_GT(cutArea, 8.0);
    EXPECT_LT(cutArea, 14.0);
}

TEST_F(CutterTest, OutlineCutsAtTheLevelBuildAndAgainAtItsStart) {
    GameObject* level = world.CreateObject("Level");
    Instantiate(Template::Load("templates/CutOutline"), Vector3(0, 8, 0), Quaternion(1, 0, 0, 0),
                level->transform());
    // The level is handed over before the chunks are initialised, and the count is read in
    // between, so only the work of InitGrassFieldChunks is counted.
    manager->DoPrecess(level->transform());
    const int64_t rebuilds = GrassField::rebuildCount;
    manager->InitGrassFieldChunks(2);
    EXPECT_EQ(GrassField::rebuildCount, rebuilds + 2 + 1);  // two reinitialised chunks, one outline cut
    EXPECT_FALSE(InMaterial(manager->grassFields[0], Vector3(0, 8, 0)));
    const double area = MaterialArea(manager->grassFields[0]);
    EXPECT_LT(area, 200 - 8.0);
    Frames(1);  // the cutter's Start cuts again: nothing new goes, the chunk rebuilds
    EXPECT_EQ(GrassField::rebuildCount, rebuilds + 4);
    EXPECT_NEAR(MaterialArea(manager->grassFields[0]), area, 1e-9);
}

TEST_F(FieldTest, ReRangeSpreadsThePointsOnACircleInThePlane) {
    GameObject* c = world.CreateObject("Centre");
    c->transform()->SetPosition(Vector3(1, 2, 5));
    GameObject* go = world.CreateObject("ReRange");
    PointCutReRange* rr = go->AddComponent<PointCutReRange>();
    rr->center = c->transform();
    rr->radius = 2;
    for (int k = 0; k < 4; ++k) rr->Points.push_back(world.CreateObject("P", go->transform())->transform());
    rr->ReRange();
    // Four points give steps of 90 degrees from +x: (1 + 2, 2), (1, 2 + 2), (1 - 2, 2), (1, 2 -
    // 2). The centre's depth of 5 is dropped and z becomes 0.
    const Vector3 expected[4] = {{3, 2, 0}, {1, 4, 0}, {-1, 2, 0}, {1, 0, 0}};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(glm::distance(rr->Points[static_cast<size_t>(k)]->position(), expected[k]), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace burrow
