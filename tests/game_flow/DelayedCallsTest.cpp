// Delayed calls end with their level (Clear, even from inside a call that is running) and with
// their owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game_flow/DelayedCalls.h"

namespace burrow {
namespace {

class DelayedCallsTest : public ::testing::Test {
protected:
    void SetUp() override { world.AddSubsystem(&calls); }
    void TearDown() override { world.RemoveSubsystem(&calls); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    World world;
    DelayedCalls calls;
    std::vector<int> ran;
};

// A call that builds the next level clears the queue: a call due in the same step, asked for in
// the old level, must not run in the new one.
TEST_F(DelayedCallsTest, AClearFromInsideACallDropsTheCallsDueWithIt) {
    calls.Add(0.0f, [&] {
        ran.push_back(1);
        calls.Clear();
        calls.Add(0.0f, [&] { ran.push_back(3); });
    });
    calls.Add(0.0f, [&] { ran.push_back(2); });
    Frames(3);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(calls.pending(), 0);
}

TEST_F(DelayedCallsTest, ACallWhoseOwnerIsGoneNeverRuns) {
    GameObject* owner = world.CreateObject("boss");
    struct Mark : Component {};
    Mark* m = owner->AddComponent<Mark>();
    calls.Add(0.1f, [&] { ran.push_back(1); }, m);
    calls.Add(0.1f, [&] { ran.push_back(2); });
    world.DestroyImmediate(owner);
    Frames(10);
    EXPECT_EQ(ran, (std::vector<int>{2}));
}

}  // namespace
}  // namespace burrow
