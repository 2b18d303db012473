// A world with fresh settings, queues and trace for game flow tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Pool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"
#include "engine/settings/Settings.h"
#include "feedback/Haptics.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameModule.h"
#include "services/GameAnalytic.h"
#include "TraceCapture.h"

namespace burrow::testing {

// Gives a test its own world and empties the static state that would otherwise carry over from the
// test before.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        // The switch comes before DeleteAll(), so the wipe acts on the store selected here and not
        // on one an earlier test had selected.
        Settings::Use(nullptr);
        Settings::DeleteAll();
        Touch::Reset();
        RegisterInputSubsystem(world);
        GameManager::vibrates.clear();
        GameManager::FrameFireFuntions.clear();
        GameManager::SecenceFireFuntions.clear();
        GameManager::timeVibrate = 0.0f;
        GameAnalytic::v_LevelsProgressions.clear();
        Haptics::ClearRecord();
    }
    void TearDown() override {
        // The world is cleared first, then the static queues, whose actions may point at objects
        // of the finished test or at locals on its stack.
        world.Clear();
        GameManager::vibrates.clear();
        GameManager::FrameFireFuntions.clear();
        GameManager::SecenceFireFuntions.clear();
        GameAnalytic::v_LevelsProgressions.clear();
    }

    // A stored level must be set before this call, since the manager reads it on creation. The
    // records are assigned afterwards, in time for the first frame. Without an argument there is
    // one default record; passing {} gives none.
    GameManager* MakeManager(std::vector<LevelsSectionInfo> infos = {LevelsSectionInfo{}}) {
        GameObject* go = world.CreateObject("GameManager");
        auto* gm = go->AddComponent<GameManager>();
        gm->LevelsSectionInfos = std::move(infos);
        return gm;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }

    World world;
    // Declared after the world it points to, so it is destroyed before it.
    Pools pools{&world};
    TraceCapture trace;
};

// The authored project with every component kind and a physics world, for tests that build the
// game's own templates.
class AuthoredGameTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        Project::Load();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterUIComponents();
        RegisterTweenComponents();
        RegisterGameComponents();
        physics = std::make_unique<PhysicsWorld2D>(&world);
        Debug::echoToStderr = false;
    }
    void TearDown() override {
        // Objects go while the physics world still exists, because their components may refer to
        // it; the base class then clears an empty world.
        world.Clear();
        physics.reset();
        Debug::echoToStderr = true;
        GameFlowTest::TearDown();
    }
    std::unique_ptr<PhysicsWorld2D> physics;
};

inline LevelsSectionInfo Record(int startFrom, int sections, DifficultyState d = DifficultyState::Easy) {
    LevelsSectionInfo r;
    r.StartFromLevel = startFrom;
    r.SectionCount = sections;
    r.difficultyState = d;
    return r;
}

}  // namespace burrow::testing
