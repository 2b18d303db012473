/*
 * Drives a shake component on a camera object through a real world at 60 frames a second and
 * compares the object's local position and rotation with the noise held in the component's events.
 * The fixture resets the clock and seeds the random state first, so a run repeats exactly.
 * Expected values come from copied or freshly built events that the tests advance by hand with the
 * same time step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/AllocationCounter.h"
#include "feedback/ShakeTransform.h"

namespace burrow::testing {
namespace {

class ShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(3);
        // The world has to be current and the random state seeded before the component exists; the
        // world owns the object, so the pointer is valid only as long as the world keeps it.
        World::SetCurrent(&world);
        shake = world.CreateObject("Camera")->AddComponent<ShakeTransform>();
    }
    void Frame() { world.Frame(1.0f / 60.0f); }
    World world;
    ShakeTransform* shake = nullptr;
};

TEST(ShakePresetTest, DefaultEnvelopeRisesQuicklyAndFades) {
    ShakeTransformEventData d;
    EXPECT_FLOAT_EQ(d.blendOverLifetime.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(d.blendOverLifetime.Evaluate(0.2f), 1.0f);
    EXPECT_FLOAT_EQ(d.blendOverLifetime.Evaluate(1.0f), 0.0f);
    // A straight rise would give exactly 0.5 here, halfway to the peak at 0.2, so this demands a
    // curve above that line.
    EXPECT_GT(d.blendOverLifetime.Evaluate(0.1f), 0.5f);
}

TEST_F(ShakeTest, StackedShakesAddUpAndEndExactlyAtZero) {
    ShakeTransformEventData a, b;
    a.Init(1.0f, 3.0f, 0.5f, ShakeTransformEventData::DefaultBlend(), ShakeTransformEventData::Target::Position);
    b.Init(0.5f, 2.0f, 1.0f, ShakeTransformEventData::DefaultBlend(), ShakeTransformEventData::Target::Position);
    shake->AddShakeEvent(a);
    shake->AddShakeEvent(b);
    // Replays the two shakes alone to know what their sum must be.
    ShakeEvent ea = shake->shakeEvents[0], eb = shake->shakeEvents[1];
    // Guards against a pass in which both the sum and the position stay at zero.
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        Frame();
        ea.Update(1.0f / 60.0f);
        eb.Update(1.0f / 60.0f);
        Vector3 sum = ea.noise + eb.noise;
        Vector3 p = shake->transform->localPosition();
        EXPECT_NEAR(p.x, sum.x, 1e-5f);
        EXPECT_NEAR(p.y, sum.y, 1e-5f);
        EXPECT_NEAR(p.z, sum.z, 1e-5f);
        moved |= glm::length(p) > 1e-4f;
    }
    EXPECT_TRUE(moved);
    // The longer shake lasts 1 s, or 60 frames. Ten have run, so 60 more leave a margin and still
    // end the loop if an event never expires.
    for (int i = 0; i < 60 && !shake->shakeEvents.empty(); ++i) Frame();
    EXPECT_TRUE(shake->shakeEvents.empty());
    Frame();
    EXPECT_EQ(shake->transform->localPosition(), Vector3(0.0f));
    EXPECT_EQ(shake->transform->localEulerAngles(), Vector3(0.0f));
}

TEST_F(ShakeTest, RotationShakeOfAmplitudeTwoStaysNearOneDegree) {
    shake->AddShakeEvent(2.0f, 5.0f, 2.0f, ShakeTransformEventData::DefaultBlend(), ShakeTransformEventData::Target::Rotation);
    float peak = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        Vector3 n = shake->shakeEvents.empty() ? Vector3(0) : shake->shakeEvents[0].noise;
        peak = std::max({peak, std::abs(n.x), std::abs(n.y), std::abs(n.z)});
        EXPECT_EQ(shake->transform->localPosition(), Vector3(0.0f));
    }
    EXPECT_GT(peak, 0.05f);
    // Noise swings to both sides of zero by half the amplitude: 2 gives at most 1 on each axis.
    EXPECT_LE(peak, 1.0f + 1e-4f);
}

TEST_F(ShakeTest, ZeroLengthShakeEndsAtOnce) {
    shake->AddShakeEvent(1.0f, 1.0f, 0.0f, ShakeTransformEventData::DefaultBlend(), ShakeTransformEventData::Target::Position);
    Frame();
    EXPECT_TRUE(shake->shakeEvents.empty());
    Frame();
    // Exact equality also fails on NaN, which a division by the zero length could produce.
    EXPECT_EQ(shake->transform->localPosition(), Vector3(0.0f));
}

TEST_F(ShakeTest, AShakeAfterOthersEndedAllocatesNothingAndShakesAsANewOne) {
    ShakeTransformEventData tap;
    tap.Init(0.5f, 4.0f, 0.25f, ShakeTransformEventData::DefaultBlend(), ShakeTransformEventData::Target::Position);
    auto runOut = [&] {
        for (int i = 0; i < 60 && !shake->shakeEvents.empty(); ++i) Frame();
    };
    // Two overlapping shakes warm up the storage before counting starts; the five later ones run
    // one at a time and must fit into it.
    shake->AddShakeEvent(tap);
    shake->AddShakeEvent(tap);
    runOut();
    burrow::test::CountAllocations(true);
    for (int i = 0; i < 5; ++i) {
        shake->AddShakeEvent(tap);
        runOut();
    }
    EXPECT_EQ(burrow::test::AllocationCount(), 0);
    burrow::test::CountAllocations(false);
    // A reused event starts as a fresh one from the same preset and random state would.
    Random::InitState(9);
    ShakeEvent fresh(tap);
    // Building the fresh event may draw random numbers, so the seed is set again to give the
    // reused one the same draws.
    Random::InitState(9);
    shake->AddShakeEvent(tap);
    ASSERT_EQ(shake->shakeEvents.size(), 1u);
    const ShakeEvent& reused = shake->shakeEvents[0];
    EXPECT_EQ(reused.noiseOffset, fresh.noiseOffset);
    EXPECT_EQ(reused.timeRemaining, fresh.timeRemaining);
    EXPECT_EQ(reused.noise, Vector3(0.0f));
    Frame();
    fresh.Update(1.0f / 60.0f);
    EXPECT_EQ(shake->shakeEvents[0].noise, fresh.noise);
}

}  // namespace
}  // namespace burrow::testing
