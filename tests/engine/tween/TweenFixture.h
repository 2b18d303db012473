// A world with the tween step installed, stepped in whole frames of fixed length.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

namespace burrow::testkit {

class TweenTest : public ::testing::Test {
protected:
    // The manager is a shared instance that outlives a test, so tweens left by an earlier one
    // would be stepped and counted here unless cleared.
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        RegisterTweenSubsystem(world);
        TweenManager::Instance().Clear();
    }
    // Runs while `world` still exists, since members are destroyed after TearDown; the manager is
    // therefore emptied before the objects its tweens point to.
    void TearDown() override {
        TweenManager::Instance().Clear();
        Time::Reset();
    }

    // dt is real time: Time::timeScale is applied on top, so scaled tweens may advance by a
    // different amount.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    Transform* Make(const std::string& name = "Box", Vector3 at = Vector3(0.0f)) {
        Transform* t = world.CreateObject(name)->transform();
        t->SetPosition(at);
        return t;
    }

    World world;
};

}  // namespace burrow::testkit
