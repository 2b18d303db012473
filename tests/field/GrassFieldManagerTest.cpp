/*
 * Checks how a finger's stroke turns into cuts in the field's chunks, and how the column of chunks
 * is built, reset and removed. A stroke opens with setInit, which places the pen. DeformUpdate
 * then only queues finger points; the digging happens in a frame, which takes one queued point,
 * walks the pen towards it and cuts. A test therefore has to run Frames before it reads what a
 * stroke did, while CircleRemove and RemovePoint show in the polygons at once. Many checks compare
 * the material's area before and after, with a tolerance for rounding to clip units.
 */
#include "FieldTestKit.h"
#include "engine/physics/Physics.h"
#include "field/CircleCut.h"

namespace burrow {
namespace {

// The rig at y = -10: world (0, 0) lies in the middle of the first chunk.
class StrokeTest : public FieldTest {
protected:
    // The base set-up comes first, since Rig needs the registered components and the current
    // world. at(0) throws if the manager has no chunk, so a broken rig fails here and not in a
    // test. The chunk then spans x -5 .. 5 and y -10 .. 10.
    void SetUp() override {
        FieldTest::SetUp();
        manager = Rig(-10.0f);
        manager->InitiateComponents();
        chunk = manager->grassFields.at(0);
        full = MaterialArea(chunk);
    }
    double Removed() const { return full - MaterialArea(chunk); }

    GrassFieldManager* manager = nullptr;
    GrassField* chunk = nullptr;
    // Area before the stroke under test, 200 for an untouched 10 x 20 chunk. Tests that refill the
    // chunk measure it again, so Removed counts only the latest stroke.
    double full = 0;
};

// A capsule of two 8-segment half circles of radius 1 joined by straight sides `length` long.
double CapsuleArea(double length) { return 2 * 0.5 * 8 * std::sin(M_PI / 8) + 2 * length; }
// Area of the regular 30-sided polygon inside a circle of radius 1, about 3.119. Comparing with pi
// instead would miss by 0.02, far beyond the tolerance of 1e-3.
const double kDisc = 0.5 * 30 * std::sin(2 * M_PI / 30);

// The distance runs from the last accepted point, and exactly 0.1 is enough. The refused 0.09 must
// not become the new reference: 0.1 would then be only 0.01 away and be refused too.
TEST_F(StrokeTest, PointsNearerThanATenthAreIgnoredWithoutHaptic) {
    manager->setInit(Vector3(0, 0, 0));
    manager->DeformUpdate(Vector3(0.09f, 0, 0));
    EXPECT_TRUE(manager->deformerPoints.empty());
    EXPECT_TRUE(Haptics::record().empty());
    manager->DeformUpdate(Vector3(0.1f, 0, 0));
    ASSERT_EQ(manager->deformerPoints.size(), 1u);
    EXPECT_EQ(manager->lastDeformePoint, Vector3(0.1f, 0, 0));
    ASSERT_EQ(Haptics::record().size(), 1u);
    EXPECT_EQ(Haptics::record()[0], HapticKind::Rigid);
}

// The pen walks in steps of 0.4 until it is within 0.2 of the target. From 0 towards 1 it samples
// 0 and 0.4 and stops at 0.8. Point1 takes the last sample and faces along the stroke, Point2
// takes the first and faces back, so their caps close the capsule at both ends.
TEST_F(StrokeTest, OneFrameStepSamplesThePenAndPlacesTheAnchors) {
    manager->setInit(Vector3(0, 0, 0));
    manager->DeformUpdate(Vector3(1, 0, 0));
    Frames(1);
    EXPECT_TRUE(manager->deformerPoints.empty());
    EXPECT_NEAR(glm::distance(manager->deformePoint, Vector3(0.8f, 0, 0)), 0, 1e-5);
    EXPECT_EQ(manager->i, 2);
    EXPECT_NEAR(glm::distance(manager->Point1->position(), Vector3(0.4f, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(manager->Point1->up(), Vector3(1, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(manager->Point2->position(), Vector3(0, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(manager->Point2->up(), Vector3(-1, 0, 0)), 0, 1e-5);
    // The capsule over x = 0 .. 0.4, not a disc.
    EXPECT_NEAR(Removed(), CapsuleArea(0.4), 1e-3);
    // With radius 1 the caps reach from -1 to 1.4, so 1.35 is dug and 1.45 is not.
    EXPECT_FALSE(InMaterial(chunk, Vector3(-0.95f, 0, 0)));
    EXPECT_FALSE(InMaterial(chunk, Vector3(1.35f, 0, 0)));
    EXPECT_TRUE(InMaterial(chunk, Vector3(1.45f, 0, 0)));
    EXPECT_TRUE(manager->deformerPointsTemp.empty());
}

// The directions have length 1, so each pass takes the same two samples and must remove the same
// area. A cap turned the wrong way would change it.
TEST_F(StrokeTest, CapsuleKeepsItsShapeForEveryDirection) {
    for (Vector3 d : {Vector3(0, -1, 0), Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0.6f, -0.8f, 0)}) {
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y);
        // Refilled for each direction, because the capsules all overlap around the origin and a
        // later one would otherwise remove less.
        chunk->InitMesh();
        full = MaterialArea(chunk);
        manager->setInit(Vector3(0, 0, 0));
        manager->DeformUpdate(d * 0.9f);  // two samples, 0 and 0.4 along d
        Frames(1);
        EXPECT_NEAR(Removed(), CapsuleArea(0.4), 1e-3);
    }
}

// The target is nearer than one step of 0.4, so there is a single sample and the cut is a disc. It
// is centred where the pen was, reaching x = 1 and not 1.3, while the pen itself lands exactly on
// the target.
TEST_F(StrokeTest, ShortStepCutsADiscAtThePenAndReachesTheTarget) {
    manager->setInit(Vector3(0, 0, 0));
    manager->DeformUpdate(Vector3(0.3f, 0, 0));
    Frames(1);
    EXPECT_EQ(manager->deformePoint, Vector3(0.3f, 0, 0));
    EXPECT_NEAR(Removed(), kDisc, 1e-3);
    EXPECT_FALSE(InMaterial(chunk, Vector3(-0.95f, 0, 0)));
    EXPECT_TRUE(InMaterial(chunk, Vector3(1.05f, 0, 0)));
}

// 0.15 is far enough to be queued (0.1 or more) but already within the arrival distance of 0.2.
// The frame takes the point and moves both anchors to it, yet samples nothing, so the pen stays
// and no rebuild is scheduled.
TEST_F(StrokeTest, PointWithinArrivalDistanceIsConsumedWithoutCut) {
    manager->setInit(Vector3(0, 0, 0));
    manager->DeformUpdate(Vector3(0.15f, 0, 0));
    Frames(1);
    EXPECT_TRUE(manager->deformerPoints.empty());
    EXPECT_EQ(manager->deformePoint, Vector3(0, 0, 0));
    EXPECT_NEAR(glm::distance(manager->Point1->position(), Vector3(0.15f, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(manager->Point2->position(), Vector3(0.15f, 0, 0)), 0, 1e-5);
    EXPECT_FALSE(chunk->generateMesh);
    EXPECT_DOUBLE_EQ(Removed(), 0.0);
}

// The pen ends the three frames at 0.8, 2.0 and 2.8. Each frame goes on from where the pen stopped
// and not from the queued point before.
TEST_F(StrokeTest, BacklogIsWorkedOffOnePointPerFrame) {
    manager->setInit(Vector3(0, 0, 0));
    for (float x : {1.0f, 2.0f, 3.0f}) manager->DeformUpdate(Vector3(x, 0, 0));
    ASSERT_EQ(manager->deformerPoints.size(), 3u);
    for (size_t left : {2u, 1u, 0u}) {
        Frames(1);
        EXPECT_EQ(manager->deformerPoints.size(), left);
    }
    EXPECT_NEAR(manager->deformePoint.x, 2.8f, 1e-5);
}

TEST_F(StrokeTest, NewStrokeStartsWhereTheFingerComesDownAndWalksToLeftovers) {
    manager->setInit(Vector3(0, 0, 0));
    manager->DeformUpdate(Vector3(1, 0, 0));
    manager->DeformUpdate(Vector3(2, 0, 0));
    Frames(1);
    manager->setInit(Vector3(0, 5, 0));  // lifted and put down elsewhere
    EXPECT_EQ(manager->deformerPoints.size(), 1u);
    EXPECT_EQ(chunk->deformePoint, Vector3(0, 5, 0));
    Frames(1);
    EXPECT_NEAR(glm::distance(manager->Point2->position(), Vector3(0, 5, 0)), 0, 1e-5);
    // The way from (0, 5) to (2, 0) is about 5.385 long; 13 steps of 0.4 make 5.2 and leave 0.185,
    // inside the arrival distance.
    EXPECT_LT(glm::distance(manager->deformePoint, Vector3(2, 0, 0)), 0.2f + 1e-5f);
    EXPECT_FALSE(InMaterial(chunk, Vector3(1, 2.5f, 0)));
}

// The field's two side walls dig alike: each stroke and its mirror image across the field's middle
// (world x = 0; the chunk spans x -5 .. 5) take the same area, however close to a wall they run.
struct MirroredStroke {
    const char* name;
    std::vector<Vector2> line;  // on the low-x side; a single point is a disc cut of radius 1
    // Whether the brush reaches material at all; without it a stroke that cuts nothing on both
    // sides would pass as symmetrical.
    bool digs;
};

class MirroredStrokeTest : public StrokeTest, public ::testing::WithParamInterface<MirroredStroke> {
protected:
    // Removed area of the stroke through `line` with every x multiplied by `side`.
    double Dig(const std::vector<Vector2>& line, float side) {
        // Both sides start from a full chunk, so the second call does not meet the cut of the
        // first.
        chunk->InitMesh();
        full = MaterialArea(chunk);
        auto at = [side](Vector2 p) { return Vector3(p.x * side, p.y, 0.0f); };
        if (line.size() == 1) {
            manager->CircleRemove(at(line[0]), 1.0f);
            return Removed();
        }
        manager->setInit(at(line[0]));
        for (size_t k = 1; k < line.size(); ++k) {
            // The finger's points half a unit apart, one a frame.
            const Vector2 a = line[k - 1], b = line[k];
            // Rounded up so that no step exceeds 0.5, and at least 1 so that two equal points do
            // not divide by zero. A wall run from y = -6 to 6 gives 24 steps.
            const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / 0.5f)));
            for (int j = 1; j <= steps; ++j) {
                manager->DeformUpdate(at(a + (b - a) * (static_cast<float>(j) / static_cast<float>(steps))));
                Frames(1);
            }
        }
        Frames(2);
        return Removed();
    }
};

TEST_P(MirroredStrokeTest, BothSidesDigTheSameArea) {
    const MirroredStroke& c = GetParam();
    const double low = Dig(c.line, 1.0f), high = Dig(c.line, -1.0f);
    // The tolerance is a thousandth of the area, but not less than 1e-3, so that small areas are
    // not held to a vanishing margin.
    EXPECT_NEAR(low, high, 1e-3 * std::max(1.0, high)) << "low-x side " << low << ", high-x side " << high;
    if (c.digs) {
        EXPECT_GT(low, 0.3);
    } else {
        EXPECT_LT(low, 1e-9);
    }
}

// The brush has radius 1 and the low wall stands at x = -5. A run at -5.3 still reaches in to
// -4.3, while one at -6.5 ends at -5.5 and digs nothing. The names become part of the test names,
// so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Strokes, MirroredStrokeTest,
    ::testing::Values(MirroredStroke{"AlongTheWallJustOutside", {{-5.3f, -6}, {-5.3f, 6}}, true},
                      MirroredStroke{"OnTheWall", {{-5.0f, -6}, {-5.0f, 6}}, true},
                      MirroredStroke{"AlongTheWallJustInside", {{-4.7f, -6}, {-4.7f, 6}}, true},
                      MirroredStroke{"FromBeyondTheWallIntoTheField", {{-5.8f, -6}, {-2.0f, 4}}, true},
                      MirroredStroke{
                          "ZigZagAcrossTheWall", {{-4.6f, -6}, {-5.6f, -3}, {-4.6f, 0}, {-5.6f, 3}}, true},
                      MirroredStroke{"ADiscOverTheWall", {{-5.4f, 0}}, true},
                      MirroredStroke{"BeyondTheReachOfTheBrush", {{-6.5f, -6}, {-6.5f, 6}}, false}),
    [](const ::testing::TestParamInfo<MirroredStroke>& i) { return std::string(i.param.name); });

// Chunks stack upwards 20 apart, with their origins at y = -10, 10 and 30. Asking for the same
// count again keeps the same objects and refills them, so pointers to them stay valid; a smaller
// count drops chunks from the end.
TEST_F(StrokeTest, ColumnIsSizedAndReinitialised) {
    manager->InitGrassFieldChunks(3);
    ASSERT_EQ(manager->grassFields.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const Vector3 p = manager->grassFields[static_cast<size_t>(k)]->transform->position();
        EXPECT_NEAR(p.x, -5, 1e-4);
        EXPECT_NEAR(p.y, -10 + 20.0f * k, 1e-4);
        EXPECT_NEAR(p.z, 0, 1e-4);
    }
    GrassField* second = manager->grassFields[1];
    second->DeformUpdate(Vector3(0, 20, 0), 1.0f);
    ASSERT_GT(second->m_polys.size(), 1u);

    const std::vector<GrassField*> before = manager->grassFields;
    manager->InitGrassFieldChunks(3);
    EXPECT_EQ(manager->grassFields, before);
    EXPECT_EQ(second->m_polys.size(), 1u);

    // The surplus chunk goes with its template instance (root, chunk, far face, collider owner).
    const int objects = world.objectCount();
    manager->InitGrassFieldChunks(2);
    EXPECT_EQ(manager->grassFields, std::vector<GrassField*>(before.begin(), before.begin() + 2));
    EXPECT_EQ(world.objectCount(), objects - 4);
}

// The outline covers the first chunk's box entirely but reaches only 0.5 into the second, which
// loses a strip of 10 x 0.5 = 5. The removed chunk keeps its place in the list and in the dump,
// where it shows no paths.
TEST_F(StrokeTest, RemovedChunkSitsOutCutsUntilTheNextBuild) {
    manager->InitGrassFieldChunks(2);
    GrassField* first = manager->grassFields[0];   // world y -10 .. 10
    GrassField* second = manager->grassFields[1];  // world y 10 .. 30
    const std::vector<Vector3> cover{{-6, -11, 0}, {6, -11, 0}, {6, 10.5f, 0}, {-6, 10.5f, 0}};
    Bounds box = Bounds::FromMinMax(Vector3(-6, -11, 0), Vector3(6, 10.5f, 0));
    manager->RemovePoint(cover, box);
    EXPECT_TRUE(first->removed);
    EXPECT_FALSE(second->removed);
    EXPECT_NEAR(MaterialArea(second), 200 - 5, 1e-3);  // the strip the outline reaches into

    TraceFields dump;
    DumpField(dump);
    ASSERT_EQ(dump["chunks"].size(), 2u);
    EXPECT_TRUE(dump["chunks"][0]["paths"].empty());
    EXPECT_EQ(dump["chunks"][1]["paths"].size(), 1u);

    // A stroke, a disc and an outline are then aimed at the removed chunk; none may touch its
    // polygons or schedule a rebuild.
    const ClipperLib::Paths kept = first->m_polys;
    manager->setInit(Vector3(0, -5, 0));
    manager->DeformUpdate(Vector3(0, 0, 0));
    Frames(1);
    manager->CircleRemove(Vector3(0, 5, 0), 2.0f);
    manager->RemovePoint(cover, box);
    EXPECT_EQ(first->m_polys, kept);
    EXPECT_FALSE(first->generateMesh);

    manager->InitGrassFieldChunks(2);
    EXPECT_EQ(manager->grassFields[0], first);
    EXPECT_FALSE(first->removed);
    EXPECT_TRUE(first->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(first->polygonCollider2D->enabled());
}

// The refill has to come before the cutters are notified, or it would close the hole they have
// just cut. The old cut at (0, -5) is therefore filled while the cutter's at (0, 3) is open.
TEST_F(StrokeTest, LevelBuildGathersCuttersAndNotifiesThemAfterTheReset) {
    GameObject* level = world.CreateObject("Level");
    GameObject* cutter = world.CreateObject("Cutter", level->transform());
    cutter->transform()->SetPosition(Vector3(0, 3, 0));
    CircleCut* cut = cutter->AddComponent<CircleCut>();
    cut->CutRaduis = 1.5f;
    chunk->DeformUpdate(Vector3(0, -5, 0), 1.0f);  // dug in the previous level

    manager->DoPrecess(level->transform());
    ASSERT_EQ(manager->grassU.size(), 1u);
    EXPECT_EQ(chunk->deformePoint, manager->transform->position());
    manager->InitGrassFieldChunks(1);
    EXPECT_EQ(cut->grassField, manager);
    EXPECT_TRUE(InMaterial(chunk, Vector3(0, -5, 0)));
    EXPECT_FALSE(InMaterial(chunk, Vector3(0, 3, 0)));
    EXPECT_NEAR(Removed(), 0.5 * 30 * std::sin(2 * M_PI / 30) * 1.5 * 1.5, 1e-3);
}

TEST_F(FieldTest, RadiusWithoutChunksIsOne) {
    GameObject* go = world.CreateObject("Manager");
    GrassFieldManager* m = go->AddComponent<GrassFieldManager>();
    EXPECT_EQ(m->raduis(), 1.0f);
    EXPECT_EQ(GrassFieldManager::Instance, m);
}

TEST_F(FieldTest, AuthoredRigArrangesTheChunkFrameOnTheCourse) {
    GrassFieldManager* m = Rig(0.0f);
    m->InitiateComponents();
    ASSERT_EQ(m->grassFields.size(), 1u);
    GrassField* g = m->grassFields[0];
    EXPECT_EQ(g->Width, 20.0f);
    EXPECT_EQ(g->gameObject->layer, Project::LayerIndex("Field"));
    EXPECT_EQ(g->polygonCollider2D->gameObject->layer, Project::LayerIndex("Field"));
    EXPECT_NEAR(glm::distance(g->transform->TransformDirection(Vector3(1, 0, 0)), Vector3(1, 0, 0)), 0, 1e-6);
    // The chunk's local z points up in the world, so field (x, z) shows as world (x, y).
    EXPECT_NEAR(glm::distance(g->transform->TransformDirection(Vector3(0, 0, 1)), Vector3(0, 1, 0)), 0, 1e-6);
    EXPECT_NEAR(glm::length(g->transform->lossyScale()), std::sqrt(3.0f), 1e-6);
    // Each cap of the capsule has at least 8 points ahead of its anchor.
    EXPECT_GE(m->CapPoints.size(), 16u);
    for (Transform* t : m->CapPoints) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->parent() == m->Point1 || t->parent() == m->Point2);
        // The anchor's up axis is the stroke's direction, so no cap point may lie behind its
        // anchor. The margin absorbs float error at the two ends of the half circle.
        EXPECT_GE(t->localPosition().y, -1e-6f);
        EXPECT_NEAR(glm::length(t->localPosition()), g->m_circleRadius, 1e-5);
    }
    EXPECT_EQ(m->raduis(), 1.0f);
    // The finger's ray from a camera in front of the field meets the field plane.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 7, -10), Vector3(0, 0, 1), hit, 500.0f));
    EXPECT_NEAR(glm::distance(hit.point, Vector3(1, 7, 0)), 0, 1e-4);
}

}  // namespace
}  // namespace burrow
