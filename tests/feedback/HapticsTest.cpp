/*
 * Checks the rate limit on haptic pulses and that each entry point plays its own kind. Pulses are
 * requested through static functions of GameManager, which compare the time counted in timeVibrate
 * and leave what was played in the record of Haptics. World frames advance that counter, so the
 * tests either run frames with Seconds or set it by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "feedback/Haptics.h"
#include "game_flow/GameManager.h"
#include "game_flow/TraceCapture.h"

namespace burrow::testing {
namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        // The counter and the record are static and outlive a test, so both are reset here.
        // Starting from zero is also what makes the first request too early.
        GameManager::timeVibrate = 0.0f;
        Haptics::ClearRecord();
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->LevelsSectionInfos.resize(1);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so that 0.1 s gives 6 frames even if the product
        // falls just short of 6.
        for (int i = 0, n = static_cast<int>(s * 60.0f + 0.5f); i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    World world;
    GameManager* gm = nullptr;
};

TEST_F(HapticsTest, FirstRequestAfterLaunchIsDropped) {
    GameManager::VIB_Rigid_Instance();
    EXPECT_TRUE(Haptics::record().empty());
    Seconds(0.25f);
    GameManager::VIB_Rigid_Instance();
    EXPECT_EQ(Haptics::record().size(), 1u);
}

TEST_F(HapticsTest, PulsesShareOneCoolDown) {
    // Fills the counter first, or the pulse at t = 0 would be dropped like the first one after
    // launch.
    Seconds(1.0f);
    TraceCapture trace;
    GameManager::VIB_Rigid_Instance();  // t = 0
    Seconds(0.1f);
    GameManager::VIB_Soft_Instance();  // t = 0.1: blocked by the rigid pulse
    Seconds(0.15f);
    // This is 0.25 s after the pulse that played but only 0.15 s after the blocked request, and it
    // must play. The record then holds two pulses, and the trace must agree with it.
    GameManager::VIB_Rigid_Instance();  // t = 0.25
    ASSERT_EQ(Haptics::record().size(), 2u);
    EXPECT_EQ(Haptics::record()[0], HapticKind::Rigid);
    auto lines = trace.Events("haptic");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "rigid");
}

TEST_F(HapticsTest, EveryEntryPointPlaysItsKind) {
    struct Case {
        void (*entry)();
        HapticKind kind;
    } cases[] = {{GameManager::VIB_Soft_Instance, HapticKind::Soft},       {GameManager::VIB_Rigid_Instance, HapticKind::Rigid},
                 {GameManager::VIB_Heavy_Instance, HapticKind::Heavy},     {GameManager::VIB_Meduime_Instance, HapticKind::Medium},
                 {GameManager::VIB_Success_Instance, HapticKind::Success}, {GameManager::VIB_Warining_Instance, HapticKind::Warning},
                 {GameManager::VIB_Failure_Instance, HapticKind::Failure}, {GameManager::VIB_Light_Instance, HapticKind::Light}};
    for (const Case& c : cases) {
        // Setting the counter by hand makes the request due without running frames. It is needed
        // in each round, since a pulse that plays puts the counter back to zero.
        GameManager::timeVibrate = 0.2f;
        Haptics::ClearRecord();
        c.entry();
        ASSERT_EQ(Haptics::record().size(), 1u);
        EXPECT_EQ(Haptics::record()[0], c.kind);
        EXPECT_EQ(GameManager::timeVibrate, 0.0f);
    }
}

TEST_F(HapticsTest, CoolDownCountsOnlyUpToOneSecondAndAlsoWhileLoading) {
    gm->isLoading = true;
    Seconds(3.0f);
    EXPECT_GE(GameManager::timeVibrate, 1.0f);
    // Counting stops once a second is reached, so the last step may overshoot by up to one frame
    // of 1/60 s, about 0.017.
    EXPECT_LT(GameManager::timeVibrate, 1.02f);
}

}  // namespace
}  // namespace burrow::testing
