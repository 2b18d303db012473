// A world for the level element tests: 2D physics without gravity (guys stay where they are put
// unless given a velocity), tweens, the game flow controller in play, the player and the crowd
// with guys from the shipped guy template, a wallet, and a sound dispatcher on the null audio
// backend whose plays can be counted by recording name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/GuyController.h"
#include "characters/GuyCrowd.h"
#include "economy/CoinsManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "feedback/Haptics.h"
#include "feedback/SoundManager.h"
#include "field/Player.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameModule.h"

namespace burrow::testing {

class ElementsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        Settings::Use(nullptr);
        Settings::DeleteAll();
        Project::Load();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterUIComponents();
        RegisterAudioComponents();
        RegisterTweenComponents();
        RegisterGameComponents();
        RegisterTweenSubsystem(world);
        TweenManager::Instance().Clear();
        Audio::SetBackend(&backend);
        physics = std::make_unique<PhysicsWorld2D>(&world);
        physics->SetGravity(Vector2(0.0f, 0.0f));
        GameManager::vibrates.clear();
        GameManager::FrameFireFuntions.clear();
        GameManager::SecenceFireFuntions.clear();
        GameManager::timeVibrate = 1.0f;
        Haptics::ClearRecord();
        Debug::echoToStderr = false;

        MakeSound();
        GameObject* gmGo = world.CreateObject("GameManager");
        gm = gmGo->AddComponent<GameManager>();
        gm->LevelsSectionInfos = {LevelsSectionInfo{}};
        wallet = world.CreateObject("Wallet")->AddComponent<CoinsManager>();
        GameObject* crowdGo = world.CreateObject("Crowd");
        crowd = crowdGo->AddComponent<GuyCrowd>();
        crowd->PrefabGuyCrowd = GuyTemplate();
        crowd->PoolPreload = 0;
        player = world.CreateObject("Player")->AddComponent<Player>();
        player->guyCrowd = crowd;
        Frame();  // every Start runs; the game flow resets the level
        gm->IsGameStarted = true;
        gm->onGame = true;
    }

    void TearDown() override {
        world.Clear();
        TweenManager::Instance().Clear();
        physics.reset();
        Audio::SetBackend(nullptr);
        GameManager::vibrates.clear();
        GameManager::FrameFireFuntions.clear();
        GameManager::SecenceFireFuntions.clear();
        Debug::echoToStderr = true;
        World::SetCurrent(nullptr);
    }

    static const Template* GuyTemplate() { return Template::Load("templates/Guy"); }

    void Frame(float dt = kDt) {
        GameManager::timeVibrate = 1.0f;
        world.Frame(dt);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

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

    // Sounds started whose recording name begins with `clipName` ("Pump" matches "Pump_2").
    int Plays(const std::string& clipName) const {
        return static_cast<int>(std::count_if(backend.plays.begin(), backend.plays.end(), [&](const PlayRecord& p) {
            return p.clip.compare(0, clipName.size(), clipName) == 0;
        }));
    }

    World world;
    Pools pools{&world};
    std::unique_ptr<PhysicsWorld2D> physics;
    NullAudioBackend backend;
    GameManager* gm = nullptr;
    CoinsManager* wallet = nullptr;
    GuyCrowd* crowd = nullptr;
    Player* player = nullptr;
    SoundManager* sound = nullptr;

private:
    AudioClip* Clip(const std::string& name) {
        clips.push_back(std::make_unique<AudioClip>(name, 1, 44100, std::vector<float>(441, 0.25f)));
        return clips.back().get();
    }
    std::vector<AudioClip*> List(const std::string& name, int n) {
        std::vector<AudioClip*> list;
        for (int i = 0; i < n; ++i) list.push_back(Clip(name + "_" + std::to_string(i)));
        return list;
    }
    void MakeSound() {
        GameObject* go = world.CreateObject("SoundManager");
        go->SetActive(false);
        auto source = [&](const char* name) {
            AudioSource* s = world.CreateObject(name, go->transform())->AddComponent<AudioSource>();
            s->playOnAwake = false;
            return s;
        };
        sound = go->AddComponent<SoundManager>();
        sound->_MainAudioSource = source("Main");
        sound->_MainAudioSource_2 = source("Stars");
        sound->_MainAudioSource_3 = source("Crowd");
        sound->_MainAudioSource_4 = source("Hits");
        sound->KeyCollected = Clip("KeyCollected");
        sound->SpikeUp = Clip("SpikeUp");
        sound->DestroyWall = Clip("DestroyWall");
        sound->PutingWall = Clip("PutingWall");
        sound->Jump = Clip("Jump");
        sound->Fail = Clip("Fail");
        sound->Smash = List("Smash", 4);
        sound->Hit = List("Hit", 4);
        sound->Pump = List("Pump", 4);
        sound->GuysRemoved = List("GuysRemoved", 4);
        sound->GuysAdded = List("GuysAdded", 4);
        go->SetActive(true);
    }
    std::vector<std::unique_ptr<AudioClip>> clips;
};

}  // namespace burrow::testing
