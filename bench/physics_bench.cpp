// Physics cost per fixed step, for the two loads the game puts on it: a crowd pouring down a dug
// channel, and the field re-cutting its collider pieces while digging.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace burrow;

namespace {
constexpr float kStep = 0.02f;
constexpr float kGuyRadius = 0.12f;

struct Lcg {
    uint32_t s = 12345;
    float Next() {  // [0, 1)
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

Rigidbody2D* Guy(World& world, Vector2 p) {
    GameObject* go = world.CreateObject("guy");
    go->transform()->SetPosition(Vector3(p, 0));
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetDrag(0.3f);
    go->AddComponent<CircleCollider2D>()->SetRadius(kGuyRadius);
    return rb;
}

// A channel 1.6 m wide winding down 50 m, its two walls cut into 2000 triangles.
void BuildChannel(PolygonCollider2D* poly) {
    const int segments = 500;
    const float drop = 50.0f, halfWidth = 0.8f, wall = 0.3f;
    auto centre = [&](float t) { return Vector2(4.0f * std::sin(t * 2.0f * Mathf::PI / 20.0f), -t); };
    poly->SetPathCount(segments * 4);
    int path = 0;
    for (int i = 0; i < segments; ++i) {
        float t0 = drop * static_cast<float>(i) / segments, t1 = drop * static_cast<float>(i + 1) / segments;
        Vector2 c0 = centre(t0), c1 = centre(t1);
        Vector2 along = glm::normalize(c1 - c0);
        Vector2 n(-along.y, along.x);
        for (float side : {1.0f, -1.0f}) {
            Vector2 in0 = c0 + n * side * halfWidth, in1 = c1 + n * side * halfWidth;
            Vector2 out0 = c0 + n * side * (halfWidth + wall), out1 = c1 + n * side * (halfWidth + wall);
            const Vector2 a[3] = {in0, in1, out1}, b[3] = {in0, out1, out0};
            poly->SetPath(path++, a, 3);
            poly->SetPath(path++, b, 3);
        }
    }
}

// Args: velocity and position iterations (8 / 3 is what the game runs).
void BM_CrowdPouringThroughChannel(benchmark::State& state) {
    Time::Reset();
    World world;
    PhysicsWorld2D physics(&world);
    physics.velocityIterations = static_cast<int>(state.range(0));
    physics.positionIterations = static_cast<int>(state.range(1));
    GameObject* field = world.CreateObject("field");
    BuildChannel(field->AddComponent<PolygonCollider2D>());
    std::vector<Rigidbody2D*> guys;
    Lcg rng;
    auto spawnPoint = [&] { return Vector2(-0.6f + 1.2f * rng.Next(), 1.0f + 12.0f * rng.Next()); };
    for (int i = 0; i < 400; ++i) guys.push_back(Guy(world, spawnPoint()));
    // Guys that reach the bottom go back to the top, as the pool does, so the channel stays full.
    auto recycle = [&] {
        for (Rigidbody2D* rb : guys)
            if (rb->transform->position().y < -50.0f) {
                rb->transform->SetPosition(Vector3(spawnPoint(), 0));
                rb->SetVelocity({0, 0});
            }
    };
    for (int i = 0; i < 500; ++i) {  // fill the channel
        physics.FixedStep(kStep);
        recycle();
    }
    for (auto _ : state) {
        physics.FixedStep(kStep);
        recycle();
    }
    state.counters["contacts"] = physics.contactCount();
}
BENCHMARK(BM_CrowdPouringThroughChannel)->Args({8, 3})->Args({6, 2})->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RepathSixFieldPiecesEveryStep(benchmark::State& state) {
    Time::Reset();
    World world;
    PhysicsWorld2D physics(&world);
    // Six field pieces of 60 triangles (a 30-cell strip each), re-cut along alternate diagonals
    // every step; Arg guys rest on each (0: the re-pathing alone).
    const int guysPerPiece = static_cast<int>(state.range(0));
    std::vector<PolygonCollider2D*> pieces;
    std::vector<Vector2> cuts[2][6];
    for (int k = 0; k < 6; ++k) {
        float x0 = -9.0f + 3.0f * static_cast<float>(k);
        auto* poly = world.CreateObject("piece")->AddComponent<PolygonCollider2D>();
        poly->SetPathCount(60);
        pieces.push_back(poly);
        for (int flip = 0; flip < 2; ++flip)
            for (int cell = 0; cell < 30; ++cell) {
                float a = x0 + 0.1f * static_cast<float>(cell), b = a + 0.1f;
                if (flip) {
                    cuts[flip][k].insert(cuts[flip][k].end(), {{a, -0.5f}, {b, -0.5f}, {b, 0}, {a, -0.5f}, {b, 0}, {a, 0}});
                } else {
                    cuts[flip][k].insert(cuts[flip][k].end(), {{a, -0.5f}, {b, -0.5f}, {a, 0}, {b, -0.5f}, {b, 0}, {a, 0}});
                }
            }
        for (int g = 0; g < guysPerPiece; ++g) Guy(world, {x0 + 0.3f + 0.27f * static_cast<float>(g), 0.2f});
    }
    int step = 0;
    auto repathAndStep = [&] {
        for (int k = 0; k < 6; ++k) {
            const Vector2* pts = cuts[step % 2][k].data();
            for (int i = 0; i < 60; ++i) pieces[static_cast<size_t>(k)]->SetPath(i, pts + 3 * i, 3);
        }
        physics.FixedStep(kStep);
        ++step;
    };
    for (int i = 0; i < 100; ++i) repathAndStep();
    for (auto _ : state) repathAndStep();
}
BENCHMARK(BM_RepathSixFieldPiecesEveryStep)->Arg(10)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
}  // namespace
