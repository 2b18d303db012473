// A world for the level element tests: the play world without gravity (guys stay where they are
// put unless given a velocity) and with the player; its dispatcher holds the recordings the
// elements ask for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "engine/core/Pool.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenAnimation.h"
#include "field/Player.h"
#include "PlayWorld.h"

namespace burrow::testing {

class ElementsTest : public PlayWorldTest {
protected:
    ElementsTest() : PlayWorldTest(Options{Vector2(0.0f, 0.0f), false}) {}

    void Populate() override {
        player = world.CreateObject("Player")->AddComponent<Player>();
        player->guyCrowd = crowd;
    }
    void Recordings(SoundManager& s) override {
        s.KeyCollected = Clip("KeyCollected");
        s.SpikeUp = Clip("SpikeUp");
        s.DestroyWall = Clip("DestroyWall");
        s.PutingWall = Clip("PutingWall");
        s.Jump = Clip("Jump");
        s.Fail = Clip("Fail");
        s.Smash = List("Smash", 4);
        s.Hit = List("Hit", 4);
        s.Pump = List("Pump", 4);
        s.GuysRemoved = List("GuysRemoved", 4);
        s.GuysAdded = List("GuysAdded", 4);
    }

    // A live guy of the crowd at `pos`, standing or running at `velocity`; its movement measure
    // starts there, so a standing guy counts as standing at once.
    GuyController* SpawnGuy(Vector2 pos, Vector2 velocity = Vector2(0.0f)) {
        ObjectPool* pool = crowd->GuyPool();
        GameObject* go = pool->Take(crowd->transform);
        go->transform()->SetPosition(Vector3(pos, 0.0f));
        GuyController* g = go->GetComponent<GuyController>();
        g->doReset(false);
        if (Rigidbody2D* rb = go->GetComponent<Rigidbody2D>()) {
            rb->SetVelocity(velocity);
            // A guy sent running keeps its speed for the length of a test.
            if (velocity != Vector2(0.0f)) rb->SetDrag(0.0f);
        }
        crowd->isDirty = true;
        return g;
    }
    std::vector<GuyController*> SpawnRow(int n, Vector2 first, Vector2 step, Vector2 velocity = Vector2(0.0f)) {
        std::vector<GuyController*> out;
        for (int i = 0; i < n; ++i) out.push_back(SpawnGuy(first + step * static_cast<float>(i), velocity));
        return out;
    }
    static Collider2D* ColliderOf(Component* c) { return c->gameObject->GetComponent<Collider2D>(); }
    static Collision2D CollisionWith(Component* c) {
        Collision2D col;
        col.collider = ColliderOf(c);
        col.gameObject = c->gameObject;
        col.transform = c->transform;
        return col;
    }
    static int Dead(const std::vector<GuyController*>& guys) {
        return static_cast<int>(std::count_if(guys.begin(), guys.end(), [](GuyController* g) { return g->isDeath; }));
    }

    GameObject* Make(const std::string& templateName, Vector3 position = Vector3(0.0f)) {
        GameObject* go = Instantiate(Template::Load("templates/" + templateName));
        go->transform()->SetPosition(position);
        return go;
    }
    template <class T>
    T* MakeElement(const std::string& templateName, Vector3 position = Vector3(0.0f)) {
        return Make(templateName, position)->GetComponent<T>();
    }

    Player* player = nullptr;
};

}  // namespace burrow::testing
