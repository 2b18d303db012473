// A world of the game in play, under the characters' and the level elements' test kits: the game's
// components registered, 2D physics with the gravity the kit asks for, tweens, an optional main
// camera looking at the course, the game flow controller in play, a wallet, the crowd with guys
// from the shipped guy template, and a sound dispatcher on the null audio backend holding the
// recordings the kit names, whose plays can be counted by recording name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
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

class PlayWorldTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    struct Options {
        Vector2 gravity{0.0f};
        bool camera = false;  // a main camera at (0, 0, -20), made before the game flow controller
    };
    explicit PlayWorldTest(Options options) : options_(options) {}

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
        physics->SetGravity(options_.gravity);
        GameManager::vibrates.clear();
        GameManager::FrameFireFuntions.clear();
        GameManager::SecenceFireFuntions.clear();
        GameManager::timeVibrate = 1.0f;
        Haptics::ClearRecord();
        Debug::echoToStderr = false;

        MakeSound();
        if (options_.camera) {
            GameObject* cam = world.CreateObject("Main Camera");
            cam->tag = "MainCamera";
            cam->transform()->SetPosition(Vector3(0, 0, -20));
            camera = cam->AddComponent<Camera>();
        }
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->LevelsSectionInfos = {LevelsSectionInfo{}};
        wallet = world.CreateObject("Wallet")->AddComponent<CoinsManager>();
        GameObject* crowdGo = world.CreateObject("Crowd");
        crowd = crowdGo->AddComponent<GuyCrowd>();
        crowd->PrefabGuyCrowd = GuyTemplate();
        crowd->PoolPreload = 0;
        Populate();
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

    // The kit's own objects, made after the crowd and before the first frame.
    virtual void Populate() {}
    // The kit's recordings, given to the dispatcher before it wakes (through Clip and List).
    virtual void Recordings(SoundManager& s) = 0;

    static const Template* GuyTemplate() { return Template::Load("templates/Guy"); }

    void Frame(float dt = kDt) {
        GameManager::timeVibrate = 1.0f;  // every haptic asked for is played
        world.Frame(dt);
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // Sounds started whose recording name begins with `clipName` ("Hit" matches "Hit_2").
    int Plays(const std::string& clipName) const {
        return static_cast<int>(std::count_if(backend.plays.begin(), backend.plays.end(), [&](const PlayRecord& p) {
            return p.clip.compare(0, clipName.size(), clipName) == 0;
        }));
    }

    // A short recording named `name`, and a list of `n` of them named `name`_0, `name`_1, ...
    AudioClip* Clip(const std::string& name) {
        clips.push_back(std::make_unique<AudioClip>(name, 1, 44100, std::vector<float>(441, 0.25f)));
        return clips.back().get();
    }
    std::vector<AudioClip*> List(const std::string& name, int n) {
        std::vector<AudioClip*> list;
        for (int i = 0; i < n; ++i) list.push_back(Clip(name + "_" + std::to_string(i)));
        return list;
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

private:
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
        Recordings(*sound);
        go->SetActive(true);
    }

    Options options_;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

}  // namespace burrow::testing
