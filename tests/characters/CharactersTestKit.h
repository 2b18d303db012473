// A world for the character tests: the play world with the course's gravity along +y, a main
// camera looking at the course and the splat pools; its dispatcher holds the recordings the
// characters ask for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/BloodSplate.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/Pool.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "feedback/Haptics.h"
#include "PlayWorld.h"

namespace burrow::testing {

class CharactersTest : public PlayWorldTest {
protected:
    CharactersTest() : PlayWorldTest(Options{Vector2(0.0f, 9.81f), true}) {}

    void Populate() override {
        redSplats = pools.Get(GuyController::BloodSplatePoolId, Template::Load("templates/BloodSplatRed"));
        blueSplats = pools.Get(EnemeyController::BloodSplatePoolId, Template::Load("templates/BloodSplatBlue"));
    }
    void Recordings(SoundManager& s) override {
        s.Jump = Clip("Jump");
        s.LevelUp = Clip("LevelUp");
        s.Fail = Clip("Fail");
        s.Smash = List("Smash", 4);
        s.Hit = List("Hit", 4);
        s.Pump = List("Pump", 4);
    }

    // A live guy of the crowd at `pos`, standing (its movement measure starts there). Without
    // `falls` it keeps its place: no gravity reaches it.
    GuyController* SpawnGuy(Vector2 pos, bool falls = false) {
        GameObject* go = crowd->GuyPool()->Take(crowd->transform);
        go->transform()->SetPosition(Vector3(pos, 0.0f));
        GuyController* g = go->GetComponent<GuyController>();
        g->doReset(false);
        if (!falls) {
            g->OrgGravity = 1e-6f;  // non-zero, so the body is not asked for it again
            g->m_Rigid->SetGravityScale(0.0f);
        }
        crowd->isDirty = true;
        return g;
    }

    EnemeyCrowd* MakeEnemyCrowd(Vector3 position, int count) {
        GameObject* go = Instantiate(Template::Load("templates/EnemyCrowd"));
        go->transform()->SetPosition(position);
        EnemeyCrowd* c = go->GetComponent<EnemeyCrowd>();
        c->Count = count;
        return c;
    }

    // A static wall of field at `center`.
    GameObject* Wall(Vector2 center, Vector2 size) {
        GameObject* go = world.CreateObject("Wall");
        go->layer = Project::LayerIndex("Field");
        go->transform()->SetPosition(Vector3(center, 0.0f));
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }

    int Haptic(HapticKind kind) const {
        const auto& r = Haptics::record();
        return static_cast<int>(std::count(r.begin(), r.end(), kind));
    }

    ObjectPool* redSplats = nullptr;
    ObjectPool* blueSplats = nullptr;
};

}  // namespace burrow::testing
