// A world with fresh settings, tweens, trace and the game's components for economy tests, and
// helpers that build the wallet, the upgrade block and the keys from the shipped templates.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/CoinsManager.h"
#include "economy/InGameItemsManager.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Pool.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "feedback/Haptics.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameModule.h"

namespace burrow::testing {

// Captures the game's trace lines during a test.
class TraceLines {
public:
    TraceLines() {
        char name[] = "/tmp/burrow-economy-trace-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        file_ = name;
        std::string message;
        Trace::Open(file_, message);
    }
    ~TraceLines() {
        Trace::Close();
        std::remove(file_.c_str());
    }
    // Every line so far with this event name, oldest first.
    std::vector<nlohmann::ordered_json> Events(const std::string& event) {
        Trace::Close();
        std::ifstream in(file_);
        std::string line;
        std::vector<nlohmann::ordered_json> out;
        while (std::getline(in, line))
            if (!line.empty()) {
                auto j = nlohmann::ordered_json::parse(line);
                if (j.value("event", "") == event) out.push_back(j);
            }
        std::string message;
        Trace::Open(file_, message);  // truncates; callers read each event once
        return out;
    }

private:
    std::string file_;
};

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        Settings::Use(nullptr);
        Settings::DeleteAll();
        Random::InitState(1);
        Project::Load();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterUIComponents();
        RegisterAudioComponents();
        RegisterTweenComponents();
        RegisterGameComponents();
        RegisterTweenSubsystem(world);
        TweenManager::Instance().Clear();
        GameManager::timeVibrate = 1.0f;  // the haptic cool-down is open
        Haptics::ClearRecord();
    }
    void TearDown() override {
        world.Clear();
        TweenManager::Instance().Clear();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            GameManager::timeVibrate = 1.0f;
            world.Frame(1.0f / 60.0f);
        }
    }
    // Long enough for the slowest coin with the default durations (2 s + 2 s).
    void LandAll() { Frames(60 * 5); }

    CoinsManager* MakeWallet(int storedCoins = 0) {
        Settings::SetInt("Coins", storedCoins);
        GameObject* go = Instantiate(Template::Load("templates/Wallet"));
        return go->GetComponent<CoinsManager>();
    }
    UpgradesShopManager* MakeUpgradeBlock() {
        GameObject* go = Instantiate(Template::Load("templates/UpgradeBlock"));
        return go->GetComponent<UpgradesShopManager>();
    }

    World world;
    Pools pools{&world};
    TraceLines trace;
};

}  // namespace burrow::testing
