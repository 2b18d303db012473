// Shared scaffolding of the physics tests: a World with 2D physics, and objects with a body and
// a shape in one call.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace burrow::test {

// Records the physics callbacks its object receives; optional hooks run inside them.
struct ContactLog : Component {
    std::vector<Collider2D*> triggers;
    std::vector<Collision2D> collisions;
    std::function<void(Collider2D*)> onTrigger;
    std::function<void(const Collision2D&)> onCollision;
    void OnTriggerEnter2D(Collider2D* other) override {
        triggers.push_back(other);
        if (onTrigger) onTrigger(other);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(Time::fixedDeltaTime);
    }

    GameObject* At(const char* name, Vector2 p, int layer = 0) {
        GameObject* go = world.CreateObject(name);
        go->layer = layer;
        go->transform()->SetPosition(Vector3(p, 0.0f));
        return go;
    }
    // A circle; with a body unless `type` is null.
    GameObject* Ball(Vector2 p, float radius = 0.12f, const RigidbodyType2D* type = &kDynamic, int layer = 0) {
        GameObject* go = At("ball", p, layer);
        if (type) go->AddComponent<Rigidbody2D>()->SetBodyType(*type);
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    GameObject* Box(Vector2 center, Vector2 size, int layer = 0, float angleDegrees = 0.0f) {
        GameObject* go = At("box", center, layer);
        go->transform()->SetEulerAngles(Vector3(0, 0, angleDegrees));
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    PolygonCollider2D* Polygon(const std::vector<std::vector<Vector2>>& paths, Vector2 p = {0, 0}) {
        auto* poly = At("polygon", p)->AddComponent<PolygonCollider2D>();
        poly->SetPathCount(static_cast<int>(paths.size()));
        for (size_t i = 0; i < paths.size(); ++i) poly->SetPath(static_cast<int>(i), paths[i]);
        return poly;
    }
    static Rigidbody2D* Body(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
    static Collider2D* Shape(GameObject* go) { return go->GetComponent<Collider2D>(); }

    static constexpr RigidbodyType2D kDynamic = RigidbodyType2D::Dynamic;
    static constexpr RigidbodyType2D kKinematic = RigidbodyType2D::Kinematic;

    World world;
    PhysicsWorld2D physics{&world};
};

// Triangles tiling the strip x in [x0, x1], y in [y0, y1]: `cells` quads, each cut along the
// diagonal chosen by `flip`.
inline void StripTriangles(std::vector<std::vector<Vector2>>& out, float x0, float x1, float y0, float y1, int cells,
                           bool flip) {
    float w = (x1 - x0) / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i) {
        float a = x0 + w * static_cast<float>(i), b = a + w;
        if (flip) {
            out.push_back({{a, y0}, {b, y0}, {b, y1}});
            out.push_back({{a, y0}, {b, y1}, {a, y1}});
        } else {
            out.push_back({{a, y0}, {b, y0}, {a, y1}});
            out.push_back({{b, y0}, {b, y1}, {a, y1}});
        }
    }
}

}  // namespace burrow::test
