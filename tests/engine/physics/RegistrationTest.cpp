/*
 * Checks that physics components can be built from data alone: found in the type registry by name,
 * and filled from JSON through a reflector. The first test registers the types itself before
 * looking them up. The second adds components directly, reads authored fields into them, takes a
 * physics step to see the resulting shapes, then feeds in a bad value and expects an error that
 * locates it.
 */
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/PhysicsModule.h"

using namespace burrow;
using namespace burrow::test;

namespace {
class RegistrationTest : public PhysicsTest {};
}  // namespace

TEST_F(RegistrationTest, ComponentsAreCreatedByName) {
    RegisterPhysicsComponents();
    for (const char* name : {"Rigidbody2D", "CircleCollider2D", "BoxCollider2D", "PolygonCollider2D", "BoxCollider",
                             "PlaneCollider"}) {
        const TypeInfo* info = TypeRegistry::Find(name);
        // An assertion rather than an expectation, since the next lines dereference info.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->executionOrder, 0);
        EXPECT_NE(info->create(), nullptr);
    }
}

TEST_F(RegistrationTest, AuthoredFieldsReadByNameAndBadOnesNamed) {
    GameObject* go = At("guy", {0, 3});
    Json j = Json::parse(R"({"bodyType": "Kinematic", "mass": 2.5, "gravityScale": 0, "freezeRotation": true})");
    world.BeginBatch();  // as a template does: fields read before the body exists
    auto* rb = go->AddComponent<Rigidbody2D>();
    Reflector r = Reflector::Reader(j, ReadContext{"templates/Guy.json", "/components/0", go, nullptr});
    rb->Reflect(r);
    auto* poly = go->AddComponent<PolygonCollider2D>();
    Json p = Json::parse(R"({"paths": [[[0, 0], [1, 0], [0, 1]], [[2, 0], [3, 0], [2, 1]]], "isTrigger": true})");
    Reflector rp = Reflector::Reader(p, ReadContext{"templates/Guy.json", "/components/1", go, nullptr});
    poly->Reflect(rp);
    world.EndBatch(go);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.0f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_TRUE(poly->isTrigger());
    // The paths are two separate triangles, so once the batch has ended and a step has run they
    // give one shape each.
    Steps(1);
    EXPECT_EQ(poly->shapeCount(), 2);
    EXPECT_EQ(poly->attachedRigidbody(), rb);

    Json bad = Json::parse(R"({"bodyType": "Flying"})");
    Reflector rb2 = Reflector::Reader(bad, ReadContext{"templates/Guy.json", "/components/0", go, nullptr});
    // A Reflect that returned normally would skip the catch block, so FAIL is what reports it. The
    // expected jsonPath is the context's "/components/0" with the field's name appended.
    try {
        rb->Reflect(rb2);
        FAIL() << "accepted an unknown body type";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "templates/Guy.json");
        EXPECT_EQ(e.jsonPath, "/components/0/bodyType");
    }
    EXPECT_TRUE(rb->isKinematic());  // refused: nothing changed
}
