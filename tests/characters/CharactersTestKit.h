// A world for the character tests: 2D physics with the course's gravity along +y, tweens, the game
// flow controller in play, the crowd with guys from the shipped template, the splat pools, a
// wallet, a main camera looking at the course, and a sound dispatcher on the null audio backend
// whose plays can be counted by recording name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/BloodSplate.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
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
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "feedback/Haptics.h"
#include "feedback/SoundManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameModule.h"

namespace burrow::testing {

class CharactersTest : public ::testing::Test {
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
        physics->SetGravity(Vector2(0.0f, 9.81f));
        GameManager::vibrates.clear();
        GameManager::FrameFireFuntions.clear();
        GameManager::SecenceFireFuntions.clear();
        GameManager::timeVibrate = 1.0f;
        Haptics::ClearRecord();
        Debug::echoToStderr = false;

        MakeSound();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition(Vector3(0, 0, -20));
        camera = cam->AddComponent<Camera>();
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->LevelsSectionInfos = {LevelsSectionInfo{}};
        wallet = world.CreateObject("Wallet")->AddComponent<CoinsManager>();
        GameObject* crowdGo = world.CreateObject("Crowd");
        crowd = crowdGo->AddComponent<GuyCrowd>();
        crowd->PrefabGuyCrowd = Template::Load("templates/Guy");
        crowd->PoolPreload = 0;
        redSplats = pools.Get(GuyController::BloodSplatePoolId, Template::Load("templates/BloodSplatRed"));
        blueSplats = pools.Get(EnemeyController::BloodSplatePoolId, Template::Load("templates/BloodSplatBlue"));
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

    void Frame(float dt = kDt) {
        GameManager::timeVibrate = 1.0f;  // every haptic asked for is played
        world.Frame(dt);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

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

    // Sounds started whose recording name begins with `clipName` ("Hit" matches "Hit_2").
    int Plays(const std::string& clipName) const {
        return static_cast<int>(std::count_if(backend.plays.begin(), backend.plays.end(), [&](const PlayRecord& p) {
            return p.clip.compare(0, clipName.size(), clipName) == 0;
        }));
    }
    int Haptic(HapticKind kind) const {
        const auto& r = Haptics::record();
        return static_cast<int>(std::count(r.begin(), r.end(), kind));
    }

    World world;
    Pools pools{&world};
    std::unique_ptr<PhysicsWorld2D> physics;
    NullAudioBackend backend;
    Camera* camera = nullptr;
    GameManager* gm = nullptr;
    CoinsManager* wallet = nullptr;
    GuyCrowd* crowd = nullptr;
    SoundManager* sound = nullptr;
    ObjectPool* redSplats = nullptr;
    ObjectPool* blueSplats = nullptr;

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
        sound->Jump = Clip("Jump");
        sound->LevelUp = Clip("LevelUp");
        sound->Fail = Clip("Fail");
        sound->Smash = List("Smash", 4);
        sound->Hit = List("Hit", 4);
        sound->Pump = List("Pump", 4);
        go->SetActive(true);
    }
    std::vector<std::unique_ptr<AudioClip>> clips;
};

}  // namespace burrow::testing
