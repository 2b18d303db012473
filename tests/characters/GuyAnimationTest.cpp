// The procedural rig and the blood splat.
#include <gtest/gtest.h>

#include <cmath>

#include "CharactersTestKit.h"
#include "characters/AnimationArmPart.h"
#include "characters/AnimationHipsPart.h"
#include "characters/GuyAnimation.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace burrow::testing {
namespace {

// Steps an animated model and the pooled blood splats frame by frame and compares what they show
// with values worked out in the tests. RigTest builds one model by hand, with an arm, hips and a
// sword; its tests set MoveAnimation and IsPushing on the GuyAnimation, step frames, then read the
// parts, the Animator and the sword. Flags take a frame to reach the parts, so a Frame stands
// between setting one and checking it. The splat tests use the plain base fixture and reach the
// pools through the ids held by the guy and enemy controllers.
class RigTest : public CharactersTest {
protected:
    // A model with one arm and the hips, outside any character.
    void SetUp() override {
        CharactersTest::SetUp();
        GameObject* model = world.CreateObject("Model");
        world.BeginBatch();
        animator = model->AddComponent<Animator>();
        anim = model->AddComponent<GuyAnimation>();
        anim->animator = animator;
        GameObject* armGo = world.CreateObject("Arm", model->transform());
        arm = armGo->AddComponent<AnimationArmPart>();
        arm->PushAngle = 80.0f;
        GameObject* hipsGo = world.CreateObject("Hips", model->transform());
        // Three different coordinates let a test tell the axes apart: the rest height is read from
        // y (0.5), while the bob is written to z in place of 0.2. The position is set before the
        // part is added, so the part can't read an unset height.
        hipsGo->transform()->SetLocalPosition(Vector3(0.3f, 0.5f, 0.2f));
        hips = hipsGo->AddComponent<AnimationHipsPart>();
        sword = world.CreateObject("Sword", armGo->transform());
        anim->sword = sword;
        world.EndBatch(model);
        Frame();
    }
    Animator* animator = nullptr;
    GuyAnimation* anim = nullptr;
    AnimationArmPart* arm = nullptr;
    AnimationHipsPart* hips = nullptr;
    GameObject* sword = nullptr;
};

TEST_F(RigTest, ThePartsAreGatheredAndHearTheFlags) {
    // The arm and the hips; the sword is a plain object and doesn't count as a part.
    ASSERT_EQ(anim->animationParts.size(), 2u);
    anim->MoveAnimation = true;
    anim->IsPushing = true;
    Frame();
    EXPECT_TRUE(arm->Move);
    EXPECT_TRUE(arm->IsPushing);
    EXPECT_TRUE(hips->Move);
    EXPECT_TRUE(animator->GetBool("Pushing"));
}

TEST_F(RigTest, RunningWeightAndSwingDecayWhenTheCharacterStops) {
    anim->MoveAnimation = true;
    Frames(120);
    EXPECT_NEAR(anim->RunningVal, 1.0f, 1e-3f);
    EXPECT_NEAR(arm->angle, arm->MaxAngle, 1e-3f);
    anim->MoveAnimation = false;
    // Both copies start from the values actually reached, not from 1 and MaxAngle, so the small
    // remainder left by the run-up isn't counted as an error in the decay.
    float run = anim->RunningVal, swing = arm->angle;
    for (int i = 0; i < 5; ++i) {
        Frame();
        // Each frame covers a share of the distance left. With a frame of 0.02 s the share is 10 *
        // 0.02 = 0.2, so 1.0 goes to 0.8 and then 0.64. The limit of 1 keeps a long frame from
        // overshooting the target.
        run += (0.0f - run) * std::min(1.0f, 10.0f * kDt);
        swing += (0.0f - swing) * std::min(1.0f, kDt * arm->TransitionSpeed);
        EXPECT_NEAR(anim->RunningVal, run, 1e-5f);
        EXPECT_NEAR(animator->GetFloat("RunningVal"), run, 1e-5f);
        EXPECT_NEAR(arm->angle, swing, 1e-4f);
    }
}

TEST_F(RigTest, APusherHoldsItsArmsOutWithAQuarterSwingAndNoSword) {
    anim->MoveAnimation = true;
    // The swing has to be near MaxAngle before the push starts, or the quarter swing would be too
    // small to measure.
    Frames(120);
    anim->IsPushing = true;
    Frame();
    EXPECT_FALSE(sword->activeSelf());
    // The arm's time and angle are read after the frame, so they are the same ones the pose was
    // built from. The swing stays within a quarter of the angle on either side of the 80 degrees
    // given in SetUp.
    float expected = arm->PushAngle + std::sin(arm->time) * arm->angle * 0.25f;
    Vector3 e = glm::degrees(glm::eulerAngles(arm->transform->localRotation()));
    EXPECT_NEAR(e.x, expected, 1e-2f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    anim->IsPushing = false;
    Frame();
    EXPECT_TRUE(sword->activeSelf());  // back the frame pushing ends
}

TEST_F(RigTest, TheHipsBobOnZAroundTheirRestValue) {
    EXPECT_EQ(hips->orgHeight, 0.5f);  // read from local y
    hips->MaxHeight = 0.1f;
    anim->MoveAnimation = true;
    Frames(120);
    Vector3 p = hips->transform->localPosition();
    // The centre is orgHeight, taken from y, and not the 0.2 that z started with.
    EXPECT_NEAR(p.z, 0.5f + std::sin(hips->time) * hips->height, 1e-5f);
    EXPECT_EQ(p.x, 0.3f);
    EXPECT_EQ(p.y, 0.5f);
    anim->IsPushing = true;
    Frames(120);
    EXPECT_NEAR(hips->height, hips->MaxHeightPushing, 1e-3f);
}

TEST_F(RigTest, TheShippedGuySwingsItsArmsInOppositePhase) {
    GameObject* guy = Instantiate(Template::Load("templates/Guy"));
    GuyAnimation* a = guy->GetComponentInChildren<GuyAnimation>();
    ASSERT_NE(a, nullptr);
    Frame();
    // The two arms looked up below are among these three parts, and the frame before this gives
    // the rig its chance to gather them.
    ASSERT_EQ(a->animationParts.size(), 3u);
    a->MoveAnimation = true;
    Frames(30);
    auto* left = guy->transform()->Find("Body/Shrink/Model/Hips/ArmL")->gameObject()->GetComponent<AnimationArmPart>();
    auto* right = guy->transform()->Find("Body/Shrink/Model/Hips/ArmR")->gameObject()->GetComponent<AnimationArmPart>();
    float l = glm::degrees(glm::eulerAngles(left->transform->localRotation())).x;
    float r = glm::degrees(glm::eulerAngles(right->transform->localRotation())).x;
    EXPECT_NEAR(l, -r, 1e-3f);
}

TEST_F(CharactersTest, ASplatPlaysItsBurstAndGoesBackAfterLying) {
    BloodSplate* b = BloodSplate::Spawn(GuyController::BloodSplatePoolId, nullptr, Vector3(1.0f, 2.0f, 0.0f), nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform->position(), Vector3(1.0f, 2.0f, 0.0f));
    ASSERT_FALSE(b->bloodEffect.empty());
    EXPECT_TRUE(b->bloodEffect.front()->isPlaying());
    EXPECT_EQ(redSplats->countActive(), 1);
    // A little more than stayTime, so the result doesn't hang on which frame the timer runs out.
    Seconds(b->stayTime + 0.1f);
    EXPECT_EQ(redSplats->countActive(), 0);
}

TEST_F(CharactersTest, SplatColourReachesSpriteAndEffects) {
    BloodSplate* b = BloodSplate::Spawn(EnemeyController::BloodSplatePoolId, nullptr, Vector3(0.0f), nullptr);
    ASSERT_NE(b, nullptr);
    const Color c(0.1f, 0.9f, 0.2f, 1.0f);
    b->SetColor(c);  // the shipped splat has no sprite: only its effects take the colour
    EXPECT_EQ(b->bloodEffect.front()->startColor, c);
    EXPECT_EQ(b->bloodEffect.front()->startColor2, c);
    // The second splat is built by hand to reach the sprite side of SetColor. Its object has no
    // particle system, so the call must also cope without effects.
    GameObject* go = world.CreateObject("SpriteSplat");
    BloodSplate* s = go->AddComponent<BloodSplate>();
    s->spriteRenderer = go->AddComponent<SpriteRenderer>();
    s->SetColor(c);
    EXPECT_EQ(s->spriteRenderer->color, c);
}

TEST_F(CharactersTest, AnEmptySplatPoolNeverGrowsPastItsLimit) {
    // No frame runs inside the loop, so no splat gets the time to return to the pool; the last 20
    // calls meet a pool with everything in use.
    for (int i = 0; i < BloodSplate::MaxPerPool + 20; ++i)
        BloodSplate::Spawn(GuyController::BloodSplatePoolId, nullptr, Vector3(0.0f), nullptr);
    EXPECT_EQ(redSplats->countAll(), BloodSplate::MaxPerPool);
    // Without a pool or a template there is nothing to take.
    EXPECT_EQ(BloodSplate::Spawn(12345, nullptr, Vector3(0.0f), nullptr), nullptr);
}

TEST_F(CharactersTest, TheLevelResetFillsTheSplatPools) {
    crowd->ReCreate(3, false);
    crowd->reset();
    EXPECT_GE(redSplats->countInactive(), BloodSplate::WarmCount);
    // A second reset must only top the pool up to WarmCount. If it added WarmCount again, each
    // restart of the level would leave more objects in the world.
    const int made = world.objectCount();
    crowd->reset();
    EXPECT_EQ(world.objectCount(), made);
    // An enemy crowd starting fills the enemies' pool.
    MakeEnemyCrowd(Vector3(0.0f, 3.0f, 0.0f), 2)->ReCreate(2);
    Frame();
    EXPECT_GE(blueSplats->countInactive(), BloodSplate::WarmCount);
}

TEST_F(CharactersTest, WithoutTheLevelsSplatPoolTheGuysOwnTemplateIsUsed) {
    // With the pools gone, whatever Find returns below was made by the reset.
    pools.Clear();
    crowd->ReCreate(2, false);
    crowd->reset();
    ObjectPool* pool = pools.Find(GuyController::BloodSplatePoolId);
    ASSERT_NE(pool, nullptr);
    // This compares pointers, so it relies on Template::Load giving the same object for the same
    // path.
    EXPECT_EQ(pool->prototype(), Template::Load("templates/BloodSplatBlue"));
    EXPECT_GE(pool->countInactive(), BloodSplate::WarmCount);
}

}  // namespace
}  // namespace burrow::testing
