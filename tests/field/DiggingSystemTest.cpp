/*
 * Pins down which grid cells count as dug after a stroke point, a circle or an outline, and how
 * digging drives the sound. Marks add up on one grid until GenerateCells starts it afresh. Fresh
 * cells marked with sound reset activeTime to 0, and the volume then rises for a short window
 * before fading. Two tests compare the marking with a plain check of every cell, which for
 * outlines relies on BrushHandler::ContainsPoint, itself tested on its own.
 */
#include <set>
#include <utility>

#include "FieldTestKit.h"
#include "field/BrushHandler.h"

namespace burrow {
namespace {

class GridTest : public FieldTest {
protected:
    // The audio source is attached before any frame runs, so the grid's Start already has it to
    // silence.
    void SetUp() override {
        FieldTest::SetUp();
        GameObject* go = world.CreateObject("Digging");
        grid = go->AddComponent<DiggingSystem>();  // the pivot defaults to its own object, at the origin
        grid->audioSource = go->AddComponent<AudioSource>();
        grid->audioSource->loop = true;
        grid->GenerateCells(100);
    }

    // Pairs are (column, row). Comparing whole sets catches extra cells as well as missing ones.
    std::set<std::pair<int, int>> Dug() const {
        std::set<std::pair<int, int>> out;
        for (int c = 0; c < grid->columns; ++c)
            for (int r = 0; r < grid->rows; ++r)
                if (grid->cell(c, r).digged) out.insert({c, r});
        return out;
    }
    // Both ends are included: Block(10, 11, 21, 22) is four cells.
    static std::set<std::pair<int, int>> Block(int x0, int x1, int y0, int y1) {
        std::set<std::pair<int, int>> out;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) out.insert({x, y});
        return out;
    }

    DiggingSystem* grid = nullptr;
};

TEST_F(GridTest, GridCoversTheCourseLength) {
    EXPECT_EQ(grid->columns, 200);
    EXPECT_EQ(grid->rows, 108);
    ASSERT_EQ(grid->cells.size(), 200u * 108u);
    // With the pivot at the origin and cells one unit wide, a cell's indices are also its world
    // position.
    EXPECT_EQ(grid->cell(3, 4).position, Vector3(3, 4, 0));
    EXPECT_TRUE(Dug().empty());
    EXPECT_EQ(DiggingSystem::Instance, grid);
}

TEST_F(GridTest, StrokePointMarksItsShiftedBlockWithHalvesToEven) {
    // On each axis the block runs from round(p) up to, but not including, round(p + 2). For 10.4
    // that is 10 to 12, so columns 10 and 11; for 20.6 it is 21 to 23, so rows 21 and 22. Rounding
    // halves upwards would turn 10.5 into columns 11 and 12 and fail the third case.
    struct Case {
        Vector2 p;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {{10.4f, 20.6f}, Block(10, 11, 21, 22)},
        {{-3.0f, 5.0f}, {}},                            // the x range ends before round(-1)
        {{10.5f, 20.5f}, Block(10, 11, 20, 21)},        // 10.5 -> 10, 12.5 -> 12; 20.5 -> 20, 22.5 -> 22
        {{12.5f, 4.5f}, Block(12, 13, 4, 5)},           // 12.5 -> 12, 14.5 -> 14; 4.5 -> 4, 6.5 -> 6
        {{199.4f, 107.4f}, Block(199, 199, 107, 107)},  // clamped to the grid
        {{-1.4f, -1.4f}, Block(0, 0, 0, 0)},            // negative starts become 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        // Clears the previous case's marks, so each set is compared alone.
        grid->GenerateCells(100);
        grid->DiggingPosition(Vector3(c.p, 0), 1.0f, false);
        EXPECT_EQ(Dug(), c.cells);
    }
}

TEST_F(GridTest, OnlyFreshCellsRestartTheSound) {
    grid->DiggingPosition(Vector3(10.4f, 20.6f, 0), 1.0f, false);
    EXPECT_EQ(grid->activeTime, 0.0f);
    // A value other than 0 makes a restart visible. Repeating the same point finds nothing fresh,
    // and the authored marking digs four new cells without sound, which is why eight are dug at
    // the end.
    grid->activeTime = 5;
    grid->DiggingPosition(Vector3(10.4f, 20.6f, 0), 1.0f, false);
    EXPECT_EQ(grid->activeTime, 5.0f);
    grid->DiggingPosition(Vector3(30, 30, 0), 1.0f, true);  // authored marking
    EXPECT_EQ(grid->activeTime, 5.0f);
    EXPECT_EQ(Dug().size(), 8u);
}

TEST_F(GridTest, CircleMarkingTakesCellsWithinTheRadiusSilently) {
    grid->activeTime = 100;
    grid->DiggingPositionInCircle(Vector3(20, 30, 7), 2.0f, true);
    // Lattice points within 2 of a lattice point: 13. Depth does not count.
    EXPECT_EQ(Dug().size(), 13u);
    // (22, 30) is exactly 2 away and counts; (22, 31) is about 2.24 away and does not.
    EXPECT_TRUE(Dug().count({22, 30}));
    EXPECT_FALSE(Dug().count({22, 31}));
    EXPECT_EQ(grid->activeTime, 100.0f);
    grid->DiggingPositionInCircle(Vector3(40, 30, 0), 1.0f, false);
    EXPECT_EQ(grid->activeTime, 0.0f);
}

TEST_F(GridTest, OutlineMarkingTakesCellsInsideWithoutSound) {
    grid->activeTime = 100;
    grid->DiggingArea({{10, 10, 0}, {13, 10, 0}, {13, 12, 0}, {10, 12, 0}});
    // Since two sides are out, outlines placed edge to edge do not both claim the cells on their
    // common edge.
    EXPECT_EQ(Dug(), Block(10, 12, 10, 11));  // lower and left edges in, upper and right out
    EXPECT_EQ(grid->activeTime, 100.0f);
}

TEST_F(GridTest, OutlineMarkingMatchesATestOfEveryCell) {
    // An offset pivot and half-unit cells, and outlines on cell lines, across the grid's edges
    // and past its corner: the cells marked are exactly those a test of every cell finds.
    grid->transform->SetPosition(Vector3(-50.25f, 3.5f, 0));
    // Cell positions are worked out by GenerateCells, so the pivot and the size must be set before
    // it. A cell then lies at (-50.25 + 0.5c, 3.5 + 0.5r); cell (60, 34), for one, is at (-20.25,
    // 20.5), right on a corner of the fourth outline.
    grid->CellSize = 0.5f;
    grid->GenerateCells(100);
    const std::vector<std::vector<Vector3>> outlines{
        {{-40, 10, 0}, {-37, 10, 0}, {-37, 12, 0}, {-40, 12, 0}},
        {{-60, 0, 0}, {-45.1f, 2, 0}, {-48, 9.3f, 0}},
        {{40, 50, 0}, {60, 58, 0}, {46, 70, 0}},
        {{-20.25f, 20.5f, 0}, {-10.25f, 20.5f, 0}, {-10.25f, 30.5f, 0}, {-15, 25, 0}, {-20.25f, 30.5f, 0}},
        {{0, 0, 0}},
    };
    for (const auto& outline : outlines) {
        // Starts from what is already dug, because the grid is not regenerated between outlines.
        std::set<std::pair<int, int>> expected = Dug();
        float x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
        for (const Vector3& p : outline) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        for (int c = 0; c < grid->columns; ++c)
            for (int r = 0; r < grid->rows; ++r) {
                const Vector3 q = grid->cell(c, r).position;
                // The bounding box includes its own edges; which cells on an edge really count is
                // left to ContainsPoint.
                if (q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1 &&
                    BrushHandler::ContainsPoint(outline, Vector2(q.x, q.y)))
                    expected.insert({c, r});
            }
        grid->DiggingArea(outline);
        EXPECT_EQ(Dug(), expected) << "outline from (" << outline[0].x << ", " << outline[0].y << ")";
    }
    // Guards against every comparison having passed on empty sets.
    EXPECT_GT(Dug().size(), 100u);
}

TEST_F(GridTest, CircleMarkingMatchesATestOfEveryCell) {
    // As for outlines: circles through cell centres, over the grid's edges and past its corner.
    grid->transform->SetPosition(Vector3(-50.25f, 3.5f, 0));
    grid->CellSize = 0.5f;
    grid->GenerateCells(100);
    struct Circle {
        Vector2 centre;
        float radius;
    } circles[] = {{{-40, 10}, 2.0f},
                   {{-50.25f, 3.5f}, 3.0f},
                   {{49.75f, 56}, 4.5f},
                   {{-20.25f, 20.5f}, 0.5f},
                   {{0, 0}, 0}};
    // Cells at exactly the radius count: the 0.5 circle sits on a cell centre and takes that cell
    // and its four neighbours. The zero circle at (0, 0) takes none, as cell x values end in .25
    // or .75.
    for (const Circle& k : circles) {
        std::set<std::pair<int, int>> expected = Dug();
        for (int c = 0; c < grid->columns; ++c)
            for (int r = 0; r < grid->rows; ++r) {
                const Vector3 q = grid->cell(c, r).position;
                if (glm::distance(Vector2(q.x, q.y), k.centre) <= k.radius) expected.insert({c, r});
            }
        grid->DiggingPositionInCircle(Vector3(k.centre, 0), k.radius, true);
        EXPECT_EQ(Dug(), expected) << "circle at (" << k.centre.x << ", " << k.centre.y << ")";
    }
    EXPECT_GT(Dug().size(), 50u);
}

TEST(BrushHandlerContainsPoint, EvenOddWithTheLowerEdgeInside) {
    const std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // A block with a V cut into its top, the tip at (2, 1). At height 2 a ray to the right from x
    // = 2 crosses the edges at about 2.67 and 4, an even number, so (2, 2) is outside, while (2,
    // 0.5) lies below the tip and is inside.
    const std::vector<Vector3> notch{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}};
    struct Case {
        const std::vector<Vector3>* poly;
        Vector2 s;
        bool inside;
    } cases[] = {
        {&square, {0.5f, 0.5f}, true},  {&square, {0.5f, 0.0f}, true},   // lower edge
        {&square, {0.5f, 1.0f}, false},                                  // upper edge
        {&square, {0.0f, 0.5f}, true},  {&square, {1.0f, 0.5f}, false},  // left in, right out
        {&square, {1.5f, 0.5f}, false}, {&square, {-0.5f, 0.5f}, false}, {&notch, {2.0f, 2.0f}, false},
        {&notch, {1.0f, 2.0f}, true},   {&notch, {2.0f, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.s.x << ", " << c.s.y);
        EXPECT_EQ(BrushHandler::ContainsPoint(*c.poly, c.s), c.inside);
    }
    EXPECT_FALSE(BrushHandler::ContainsPoint({}, Vector2(0, 0)));
}

TEST_F(GridTest, SoundFadesInForAFreshCellAndOutAfterTheWindow) {
    Frames(1);  // Start: silent, inactive
    EXPECT_EQ(grid->audioSource->volume, 0.0f);
    EXPECT_FALSE(grid->soundActive);

    grid->DiggingPosition(Vector3(50, 50, 0), 1.0f, false);
    float peak = 0;
    int peakFrame = 0;
    // Thirty frames are half a second, twice the window, so both the rise and the start of the
    // fade are seen. The window's 0.25 s ends at frame 15, hence the narrow range for the peak.
    for (int f = 1; f <= 30; ++f) {
        Frames(1);
        if (grid->audioSource->volume > peak) {
            peak = grid->audioSource->volume;
            peakFrame = f;
        }
    }
    // About three quarters of SoundVolume by the end of the 0.25 s window, then decaying.
    EXPECT_NEAR(peak, 0.73f, 0.03f);
    EXPECT_GE(peakFrame, 15);
    EXPECT_LE(peakFrame, 17);
    EXPECT_FALSE(grid->soundActive);
    const float v = grid->audioSource->volume;
    Frames(60);
    // While fading, each frame takes away 1/60 of the current volume, which leaves about 36% after
    // 60 frames.
    EXPECT_NEAR(grid->audioSource->volume, v * std::pow(1.0f - 1.0f / 60.0f, 60.0f), 1e-4f);

    // Fresh cells every frame hold the volume near SoundVolume.
    for (int f = 0; f < 120; ++f) {
        // The half-unit step sometimes lands on cells already dug: 60 and 60.5 both give columns
        // 60 and 61. Fresh ones still come at most three frames apart, well within the window, so
        // the fade never gets to start.
        grid->DiggingPosition(Vector3(60 + 0.5f * (f % 200), 10 + 2.0f * (f / 200), 0), 1.0f, false);
        Frames(1);
    }
    EXPECT_GT(grid->audioSource->volume, 0.97f);
}

}  // namespace
}  // namespace burrow
