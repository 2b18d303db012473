// A dispatcher built in code on the null audio backend: four named sources, recordings made in
// memory ("Smash_0", "Win2"...), and a requester that calls in from inside a frame, before the
// dispatcher's own Update, as the game's components do.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "feedback/FeedbackSoundModule.h"
#include "feedback/SoundManager.h"

namespace burrow::soundkit {

// Runs `each` in its Update, ahead of the dispatcher.
class Requester : public Component {
public:
    std::function<void()> each;
    void Update() override {
        if (each) each();
    }
};

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        store = SettingsStore::OpenInMemory();
        Settings::Use(store.get());
        Audio::SetBackend(&backend);
        World::SetCurrent(&world);
        RegisterAudioComponents();
        RegisterSoundComponents();
        TypeRegistry::Register<Requester>("SoundTestRequester", 0);
    }
    void TearDown() override {
        world.Clear();
        Audio::SetBackend(nullptr);
        Settings::Use(nullptr);
        World::SetCurrent(nullptr);
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    }

    AudioClip* MakeClip(const std::string& name) {
        clips.push_back(std::make_unique<AudioClip>(name, 1, 44100, std::vector<float>(441, 0.25f)));
        return clips.back().get();
    }
    std::vector<AudioClip*> MakeList(const std::string& name, int n) {
        std::vector<AudioClip*> list;
        for (int i = 0; i < n; ++i) list.push_back(MakeClip(name + "_" + std::to_string(i)));
        return list;
    }

    // A dispatcher with every recording present (lists of four, Tramp and BigBossPunch of three)
    // and sources "Main", "Stars", "Crowd", "Hits". `configure` runs before it wakes.
    SoundManager* MakeDispatcher(const std::function<void(SoundManager&)>& configure = {}, float mainPitch = 1.0f) {
        GameObject* go = world.CreateObject("SoundManager");
        go->SetActive(false);
        auto source = [&](const char* name) {
            GameObject* child = world.CreateObject(name, go->transform());
            AudioSource* s = child->AddComponent<AudioSource>();
            s->playOnAwake = false;
            return s;
        };
        SoundManager* sm = go->AddComponent<SoundManager>();
        sm->_MainAudioSource = source("Main");
        sm->_MainAudioSource_2 = source("Stars");
        sm->_MainAudioSource_3 = source("Crowd");
        sm->_MainAudioSource_4 = source("Hits");
        sm->_MainAudioSource->pitch = mainPitch;
        sm->claimGems = MakeClip("claimGems");
        sm->KeyCollected = MakeClip("KeyCollected");
        sm->SpikeUp = MakeClip("SpikeUp");
        sm->SpikeDown = MakeClip("SpikeDown");
        sm->gemsCollect = MakeClip("gemsCollect");
        sm->Wind = MakeClip("Wind");
        sm->fitality = MakeClip("fitality");
        sm->fireworks = MakeClip("fireworks");
        sm->OpenChest = MakeClip("OpenChest");
        sm->FinalOpenChest = MakeClip("FinalOpenChest");
        sm->DestroyWall = MakeClip("DestroyWall");
        sm->PutingWall = MakeClip("PutingWall");
        sm->Jump = MakeClip("Jump");
        sm->HoleFall = MakeClip("HoleFall");
        sm->LevelUp = MakeClip("LevelUp");
        sm->Win = MakeClip("Win");
        sm->Win2 = MakeClip("Win2");
        sm->Win3 = MakeClip("Win3");
        sm->Fail = MakeClip("Fail");
        sm->FinalStart = MakeClip("FinalStart");
        sm->Multiply = MakeClip("Multiply");
        sm->Hit = MakeList("Hit", 4);
        sm->Smash = MakeList("Smash", 4);
        sm->BigBossPunch = MakeList("BigBossPunch", 3);
        sm->Pump = MakeList("Pump", 4);
        sm->Star = MakeList("Star", 4);
        sm->Tramp = MakeList("Tramp", 3);
        sm->GuysRemoved = MakeList("GuysRemoved", 4);
        sm->GuysAdded = MakeList("GuysAdded", 4);
        if (configure) configure(*sm);
        go->SetActive(true);
        return sm;
    }

    // Calls `each` once a frame from inside the frame, ahead of the dispatcher.
    Requester* Requests(std::function<void()> each) {
        if (!requester) requester = world.CreateObject("Requester")->AddComponent<Requester>();
        requester->each = std::move(each);
        return requester;
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    std::vector<std::unique_ptr<AudioClip>> clips;  // outlive every voice that plays them
    std::unique_ptr<SettingsStore> store;
    NullAudioBackend backend;
    World world;
    Requester* requester = nullptr;
};

}  // namespace burrow::soundkit
