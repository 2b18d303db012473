// Particle emission, life and simulation speed; Animator parameters.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

namespace burrow::test {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is static and outlives each test's World, so it is reset before anything is created
        // or stepped.
        Time::Reset();
        GameObject* go = w.CreateObject("Effect");
        ps = go->AddComponent<ParticleSystem>();
        // Without gravity, motion depends on start speed alone; the test that needs gravity sets
        // its own.
        ps->gravity = Vector3(0);
    }
    void Run(int frames) {
        // A fixed step of 1/60 s makes frame counts readable as time: Run(60) is one second.
        for (int i = 0; i < frames; ++i) w.Frame(1.0f / 60.0f);
    }
    World w;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenStopsPlaying) {
    ps->burstCount = 20;
    ps->lifetime = 0.5f;
    // With no duration, the burst is all that is emitted. It is out as soon as Play() returns,
    // before any frame has run.
    ps->duration = 0.0f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 20);
    Run(27);  // 0.45 s
    EXPECT_EQ(ps->particleCount(), 20);
    // 33 frames in all, or 0.55 s, which is past the lifetime of 0.5 s. Playing ends together with
    // the last particle.
    Run(6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateAndTheCap) {
    ps->looping = true;
    ps->emissionRate = 30.0f;
    // Longer than the whole test, so no particle dies and the count equals the number emitted.
    ps->lifetime = 10.0f;
    ps->Play();
    Run(60);
    // 30 per second for one second; the tolerance of 1 allows for rounding as fractions of a
    // particle add up over the frames.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    ps->maxParticles = 40;
    // Another second at this rate would make about 60, so the cap of 40 is what stops it.
    Run(60);
    EXPECT_EQ(ps->particleCount(), 40);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Run(10);
    EXPECT_EQ(ps->particleCount(), 40);  // stopped emitting; those out live on
    // Passing true also removes the particles that are still out.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, SimulationSpeedAndTimeScaleSlowTheEffect) {
    ps->burstCount = 1;
    ps->startSpeed = 6.0f;
    ps->spreadAngle = 0.0f;
    ps->lifetime = 10.0f;
    ps->simulationSpeed = 0.5f;
    ps->Play();
    Run(60);
    // Straight up at 6 units/s for half a simulated second.
    EXPECT_NEAR(ps->particles()[0].position.y, 3.0f, 0.05f);
    EXPECT_NEAR(ps->particles()[0].age, 0.5f, 1e-3f);
    // Frames still run at scale 0, but a particle's age must not advance.
    Time::timeScale = 0.0f;
    Run(30);
    EXPECT_NEAR(ps->particles()[0].age, 0.5f, 1e-3f);
    // Put back because the scale is static and would otherwise stay at 0 after this test.
    Time::timeScale = 1.0f;
}

TEST_F(ParticleTest, GravityBendsAndTheArrayNeverMoves) {
    ps->burstCount = 10;
    ps->lifetime = 3.0f;
    ps->gravity = Vector3(0, -10, 0);
    ps->spreadAngle = 0.0f;
    ps->startSpeed = 5.0f;
    ps->Play();
    // Kept to compare addresses later: filling up to the maximum must not reallocate the array.
    const ParticleSystem::Particle* storage = ps->particles();
    Run(60);
    // After one second the upward speed is 5 - 10 = -5, so -4 leaves a margin.
    EXPECT_LT(ps->particles()[0].velocity.y, -4.0f);
    ps->Play();
    ps->Emit(500);
    EXPECT_EQ(ps->particleCount(), ps->maxParticles);
    EXPECT_EQ(ps->particles(), storage);
}

TEST_F(ParticleTest, ConfettiTakesItsPaletteAndFallsBack) {
    ps->ApplyPreset(ParticlePreset::Confetti);
    ps->Play();
    for (int i = 0; i < ps->particleCount(); ++i) {
        bool inPalette = false;
        // Exact comparison works because each particle takes one palette entry unblended.
        for (const Color& c : ps->palette) inPalette |= c == ps->particles()[i].color;
        EXPECT_TRUE(inPalette) << i;
    }
    Run(240);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, DisablingClearsAndPlayOnAwakeRestarts) {
    // Set after the component was added, so it is the re-enabling below that starts the burst,
    // without a call to Play().
    ps->playOnAwake = true;
    ps->burstCount = 5;
    ps->gameObject->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST(AnimatorTest, ParametersKeepTheirKindsAndTriggersWaitToBeConsumed) {
    World w;
    auto* a = w.CreateObject("Guy")->AddComponent<Animator>();
    // Parameters that were never set read as 0 or false.
    EXPECT_EQ(a->GetFloat("RunningVal"), 0.0f);
    EXPECT_FALSE(a->GetBool("Pushing"));
    a->SetFloat("RunningVal", 0.75f);
    a->SetBool("Pushing", true);
    a->SetInteger("Pose", 3);
    EXPECT_EQ(a->GetFloat("RunningVal"), 0.75f);
    EXPECT_TRUE(a->GetBool("Pushing"));
    EXPECT_EQ(a->GetInt("Pose"), 3);
    EXPECT_FALSE(a->GetBool("RunningVal"));  // a float is not a bool of the same name

    a->SetTrigger("Hit");
    EXPECT_TRUE(a->GetTrigger("Hit"));
    EXPECT_TRUE(a->GetTrigger("Hit"));  // reading leaves it set
    // Consuming reports the trigger and clears it in one step, so a second consumer gets false.
    EXPECT_TRUE(a->ConsumeTrigger("Hit"));
    EXPECT_FALSE(a->ConsumeTrigger("Hit"));
    a->SetTrigger("Hit");
    a->ResetTrigger("Hit");
    EXPECT_FALSE(a->GetTrigger("Hit"));
    // An unknown trigger is simply not set; asking for it is no error.
    EXPECT_FALSE(a->ConsumeTrigger("Never"));
}

}  // namespace
}  // namespace burrow::test
