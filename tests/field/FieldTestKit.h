// Shared set-up of the field tests: a world with 2D physics, the field's templates, and small
// helpers to read a chunk's material.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "feedback/Haptics.h"
#include "field/DiggingSystem.h"
#include "field/FieldModule.h"
#include "field/GrassField.h"
#include "field/GrassFieldManager.h"
#include "game_flow/GameManager.h"

namespace burrow {

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFieldComponents();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterAudioComponents();
        Project::Load();
        Time::Reset();
        World::SetCurrent(&world);
        physics = std::make_unique<PhysicsWorld2D>(&world);
        GameManager::timeVibrate = 1.0f;
        Haptics::ClearRecord();
        GrassField::rebuildCount = 0;
        Debug::sink = [this](const std::string& line) { logs.push_back(line); };
    }
    void TearDown() override {
        Debug::sink = nullptr;
        world.Clear();
        physics.reset();
        World::SetCurrent(nullptr);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int k = 0; k < n; ++k) world.Frame(dt);
    }

    // A chunk with the default size standing unrotated at the origin: field (x, z) is world (x, z),
    // so clip units come out exact.
    GrassField* PlainChunk() {
        world.BeginBatch();
        GameObject* go = world.CreateObject("PlainChunk");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        GameObject* far = world.CreateObject("To", go->transform());
        far->transform()->SetLocalPosition(Vector3(0, 1, 0));
        GrassField* g = go->AddComponent<GrassField>();
        g->to = far->transform();
        world.EndBatch(go);
        return g;
    }

    // The authored chunk under a holder turned as the field manager is, at world (0, y, 0); the
    // chunk itself starts at world (-5, y).
    GrassField* AuthoredChunk(float y = 0.0f) {
        GameObject* holder = world.CreateObject("Holder");
        holder->transform()->SetPositionAndRotation(Vector3(0, y, 0), Euler(Vector3(-90, 0, 0)));
        Instantiate(Template::Load("templates/GrassField"), holder->transform());
        return holder->GetComponentInChildren<GrassField>();
    }

    // The field rig at world (0, y, 0).
    GrassFieldManager* Rig(float y = 0.0f) {
        GameObject* rig =
            Instantiate(Template::Load("templates/FieldRig"), Vector3(0, y, 0), Quaternion(1, 0, 0, 0));
        return rig->GetComponentInChildren<GrassFieldManager>();
    }

    World world;
    std::unique_ptr<PhysicsWorld2D> physics;
    std::vector<std::string> logs;
};

// Area of material left (outer contours minus holes), in world units squared.
inline double MaterialArea(const GrassField* g) {
    double a = 0;
    for (const ClipperLib::Path& p : g->m_polys) a += ClipperLib::Area(p);
    return std::abs(a) / (1e5 * 1e5);
}

// Whether a world point lies in the chunk's material (even-odd over every contour).
inline bool InMaterial(const GrassField* g, Vector3 world) {
    const Vector2 f = g->FieldPoint(world);
    const ClipperLib::IntPoint p(static_cast<ClipperLib::cInt>(std::llround(f.x * 1e5)),
                                 static_cast<ClipperLib::cInt>(std::llround(f.y * 1e5)));
    bool inside = false;
    for (const ClipperLib::Path& c : g->m_polys)
        if (ClipperLib::PointInPolygon(p, c) != 0) inside = !inside;
    return inside;
}

inline int OuterCount(const ClipperLib::PolyTree& tree) {
    int n = 0;
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext())
        n += node->IsHole() ? 0 : 1;
    return n;
}

// Area of a 2D triangle given as three points.
inline double TriArea(Vector2 a, Vector2 b, Vector2 c) {
    return 0.5 * std::abs(double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
}

}  // namespace burrow
