// The dug field as the crowd meets it: the collider covers exactly the material left, in world
// XY, and a crowd of small circles flows down a winding channel without tunnelling or snagging.
#include "FieldTestKit.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace burrow {
namespace {

class FieldPhysicsTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        physics->SetGravity(Vector2(0, 9.81f));  // the course runs along +y, and so does the crowd
        manager = Rig(0.0f);
        manager->InitiateComponents();
    }

    // Digs as a finger would: one touched point a frame, then lets the pen and the rebuilds finish.
    void Dig(const std::vector<Vector3>& path) {
        manager->setInit(path.front());
        for (size_t k = 1; k < path.size(); ++k) {
            manager->DeformUpdate(path[k]);
            Frames(1);
        }
        while (!manager->deformerPoints.empty()) Frames(1);
        Frames(3);
    }

    Rigidbody2D* Circle(Vector2 p, float radius) {
        GameObject* go = world.CreateObject("Circle");
        go->layer = Project::LayerIndex("Guys");
        go->transform()->SetPosition(Vector3(p, 0));
        Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return rb;
    }

    GrassField* ChunkAt(float y) const {
        for (GrassField* g : manager->grassFields) {
            const float y0 = g->transform->position().y;
            if (y >= y0 && y < y0 + g->Width) return g;
        }
        return nullptr;
    }

    GrassFieldManager* manager = nullptr;
};

TEST_F(FieldPhysicsTest, CircleRestsOnTheChannelFloorAtItsWorldHeight) {
    std::vector<Vector3> path;
    for (float x = -3.0f; x <= 3.0f + 1e-4f; x += 0.25f) path.push_back(Vector3(x, 10, 0));
    Dig(path);
    GrassField* g = manager->grassFields[0];
    ASSERT_FALSE(g->generateMesh);
    ASSERT_GT(g->polygonCollider2D->shapeCount(), 0);

    Rigidbody2D* rb = Circle(Vector2(0, 10), 0.12f);
    Frames(120);
    // Gravity pulls toward +y: the floor is the channel's upper side, y = 11.
    EXPECT_NEAR(rb->position().y, 11.0f - 0.12f, 0.02f);
    EXPECT_NEAR(rb->position().x, 0.0f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

TEST_F(FieldPhysicsTest, CrowdFlowsDownAWindingChannelWithoutTunnellingOrSnagging) {
    manager->InitGrassFieldChunks(2);  // y 0 .. 40
    // A winding channel from y = 4 to y = 34, then straight out of the column's end.
    std::vector<Vector3> path;
    for (float y = 4.0f; y <= 34.0f + 1e-4f; y += 0.25f)
        path.push_back(Vector3(2.0f * std::sin(2.0f * Mathf::PI * (y - 4.0f) / 15.0f), y, 0));
    for (float y = 34.25f; y <= 41.5f; y += 0.25f) path.push_back(Vector3(0, y, 0));
    Dig(path);
    manager->CircleRemove(Vector3(0, 3, 0), 2.5f);  // a hopper at the top
    Frames(3);
    for (GrassField* g : manager->grassFields) ASSERT_FALSE(g->generateMesh);

    std::vector<Rigidbody2D*> crowd;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            crowd.push_back(Circle(Vector2(-1.17f + 0.26f * c, 1.83f + 0.26f * r), 0.12f));

    const float exitY = 40.0f;
    int frame = 0;
    bool allOut = false;
    for (; frame < 60 * 20 && !allOut; ++frame) {
        Frames(1);
        allOut = true;
        for (Rigidbody2D* rb : crowd) {
            const Vector2 p = rb->position();
            allOut &= p.y > exitY;
            if (frame % 5 != 0 || p.y > exitY) continue;
            GrassField* g = ChunkAt(p.y);
            ASSERT_FALSE(g && InMaterial(g, Vector3(p, 0)))
                << "a circle entered the material at (" << p.x << ", " << p.y << ") on frame " << frame;
            ASSERT_LT(std::abs(p.x), 5.0f) << "a circle left the field sideways on frame " << frame;
        }
    }
    int stuck = 0;
    float lowest = 1e9f;
    for (Rigidbody2D* rb : crowd) {
        stuck += rb->position().y > exitY ? 0 : 1;
        lowest = std::min(lowest, rb->position().y);
    }
    EXPECT_TRUE(allOut) << stuck << " circles still in the channel after " << frame / 60.0f
                        << " s; the last one at y = " << lowest;
}

}  // namespace
}  // namespace burrow
