/*
 * Checks the boss ending on the authored templates, from the wiring of the parts to a whole
 * contest played out in physics. In the long tests control passes from the final crowd to the push
 * platform, which opens when the crowd is counted empty, then to the boss, who is kicked up the
 * bonus steps, and last to the game manager and wallet, which take the result. Smaller tests cover
 * the boss's posed figure, the chain of bonus doors, the refusal of a mistyped field and the kick
 * explosion's timing. Since much is set off by timers, frames must be stepped before results are
 * read.
 */
#include <cmath>

#include "ElementsTestKit.h"
#include "characters/AnimationEventActivate.h"
#include "characters/Boss.h"
#include "characters/BossEventTrigger.h"
#include "characters/BossRig.h"
#include "characters/EnemeyController.h"
#include "characters/EnemeyCrowd.h"
#include "engine/core/AssetError.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/TextLabel.h"
#include "game_flow/CameraManagement.h"
#include "level_elements/BonusStep.h"
#include "level_elements/BossModule.h"
#include "level_elements/Explosion.h"
#include "level_elements/FinalBonus.h"
#include "level_elements/FinalBonusStep.h"
#include "level_elements/PushElevation.h"
#include "level_elements/WallBonus.h"

namespace burrow::testing {
namespace {

class BossPartTest : public ElementsTest {
protected:
    // The boss components are registered before any test makes a template that names them.
    void SetUp() override {
        ElementsTest::SetUp();
        RegisterBossComponents();
    }
};

TEST_F(BossPartTest, TheBossPartIsWired) {
    GameObject* part = Make("BossPart");
    PushElevation* push = part->GetComponent<PushElevation>();
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(PushElevation::Instance, push);
    ASSERT_NE(push->boss, nullptr);
    ASSERT_NE(push->finalEnemeyCrowd, nullptr);
    ASSERT_NE(push->PushCenterWall, nullptr);
    ASSERT_NE(push->detectorTransform, nullptr);
    EXPECT_GT(push->OrgEvaluation, 0.3f);
    EXPECT_LT(push->OrgEvaluation, 0.95f);
    Boss* boss = push->boss;
    EXPECT_NE(boss->guyAnimation, nullptr);
    EXPECT_NE(boss->WallAnimation, nullptr);
    EXPECT_NE(boss->explosionEffect, nullptr);
    EXPECT_EQ(boss->Pivot, boss->transform);
    BossEventTrigger* hit = boss->gameObject->GetComponentInChildren<BossEventTrigger>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->boss, boss);
    EXPECT_TRUE(hit->gameObject->CompareTag("Boss"));

    std::vector<BonusStep*> steps = part->GetComponentsInChildren<BonusStep>();
    ASSERT_EQ(steps.size(), 10u);
    Frame();
    // The bonuses run from 1.0 to 2.8 in steps of 0.2, and the wall above carries on with 3.0. The
    // index stands for both bonus and height, so the steps must be authored from the bottom up.
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i]->bonus, 1.0f + 0.2f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(steps[i]->bonus_Text->text, BonusStep::FormatBonus(steps[i]->bonus));
        if (i > 0) {
            EXPECT_GT(steps[i]->transform->position().y, steps[i - 1]->transform->position().y);
        }
    }
    EXPECT_NE(steps.front()->bonusColor, steps.back()->bonusColor);
    WallBonus* wall = part->GetComponentInChildren<WallBonus>();
    ASSERT_NE(wall, nullptr);
    EXPECT_GT(wall->transform->position().y, steps.back()->transform->position().y);
    EXPECT_EQ(wall->bonus_Text->text, "x3.0");
}

// The whole boss ending on the authored part: the crowd dies, the guys push, the boss flies up
// the steps and pays the highest step it lit.
TEST_F(BossPartTest, AWonContestKicksTheBossUpTheStepsAndPaysTheirBonus) {
    GameObject* part = Make("BossPart");
    PushElevation* push = part->GetComponent<PushElevation>();
    Boss* boss = push->boss;
    Frame();
    EnemeyCrowd* crowd = push->finalEnemeyCrowd;
    crowd->ReCreate(5);  // as the level build fills it
    // A copy, so the loop does not depend on what DoDestroy does to the crowd's own list.
    std::vector<EnemeyController*> all = crowd->enemeys;
    for (EnemeyController* e : all) e->DoDestroy(false, 0);
    // Counts the crowd at once instead of waiting out its refresh interval; a count of zero is
    // what opens the platform.
    crowd->ReinstatiteComponents();
    ASSERT_TRUE(push->isDoorOpened);
    // Taken before the contest so that the last check measures the step bonus alone.
    const int paidForTheCrowd = wallet->LevelCoins;  // the wipe-out's own reward
    EXPECT_FALSE(push->Collider->activeSelf());
    // 60 guys (force 12) against the tutorial boss (6), packed just under the wall and pressed
    // against it, as the running crowd would be.
    physics->SetGravity(Vector2(0.0f, 6.0f));
    float wallY = push->PushCenterWall->position().y;
    // Ten columns by six rows: x runs from -2.0 to 2.05, and the rows lie from 0.8 to 2.3 below
    // the wall.
    for (int i = 0; i < 60; ++i)
        SpawnGuy(Vector2(-2.0f + 0.45f * static_cast<float>(i % 10), wallY - 0.8f - 0.3f * static_cast<float>(i / 10)));
    // The player taps about ten times a second, as the tap bar asks.
    for (int f = 0; f < 60 * 60 && !push->isFinished; ++f) {
        if (f % 6 == 0) push->AddExternelPush();
        Frame();
    }
    ASSERT_TRUE(boss->isKicked);
    float lit = 0.0f;
    // The limit of 1200 frames makes a payout that never comes fail the checks below instead of
    // hanging the test.
    for (int f = 0; f < 60 * 20 && gm->onGame; ++f) Frame();
    for (BonusStep* s : part->GetComponentsInChildren<BonusStep>())
        if (s->trigged) lit = std::max(lit, s->bonus);
    // The first step is worth 1.0, so the boss must have lit at least the second.
    EXPECT_GT(lit, 1.0f);
    EXPECT_FLOAT_EQ(gm->LevelBonus, lit);
    EXPECT_TRUE(gm->IsFinished);
    // The payout is the bonus times 100, cut to a whole number: a bonus of 1.5 pays 150.
    EXPECT_EQ(wallet->LevelCoins - paidForTheCrowd, static_cast<int>(std::trunc(lit * 100.0f)));
}

// The authored part as the level build leaves it: its crowd starts empty and is filled by the
// build, whose first count (before the fill) is 0. That count is not a wipe-out: the platform stays
// shut and the camera in the follow view until the guys have killed every enemy.
TEST_F(BossPartTest, TheDoorStaysShutThroughTheBuildsFillAndOpensWhenTheCrowdIsWipedOut) {
    GameObject* rig = world.CreateObject("CameraRig");
    std::vector<Transform*> views;
    for (int i = 0; i < 5; ++i)
        views.push_back(world.CreateObject("View" + std::to_string(i), rig->transform())->transform());
    CameraManagement* cam = rig->AddComponent<CameraManagement>();
    cam->camPositions = views;

    GameObject* part = Make("BossPart");
    PushElevation* push = part->GetComponent<PushElevation>();
    EnemeyCrowd* crowd = push->finalEnemeyCrowd;
    ASSERT_EQ(crowd->enemeysCount(), 0);
    crowd->ReCreate(12);  // the level build sizes the final crowd
    ASSERT_EQ(crowd->enemeysCount(), 12);
    Seconds(2.0f);
    EXPECT_FALSE(push->isDoorOpened);
    EXPECT_TRUE(push->Collider->activeSelf());
    EXPECT_EQ(cam->currentCamPosIndex, 0);

    std::vector<EnemeyController*> all = crowd->enemeys;
    // Kills all but the last enemy, to show that the door waits for a count of zero and not merely
    // for losses. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would give on an
    // empty list.
    for (size_t i = 0; i + 1 < all.size(); ++i) all[i]->DoDestroy(false, 0);
    // The crowd recounts on a timer, so the wait runs a little past one interval.
    Seconds(crowd->refreashRate + 0.05f);
    ASSERT_EQ(crowd->enemeysCount(), 1);
    EXPECT_FALSE(push->isDoorOpened);

    all.back()->DoDestroy(false, 0);
    Seconds(crowd->refreashRate + 0.05f);
    ASSERT_EQ(crowd->enemeysCount(), 0);
    EXPECT_TRUE(push->isDoorOpened);
    EXPECT_FALSE(push->Collider->activeSelf());
    // It opens once: a later count of the empty crowd shakes and buzzes nothing more.
    Frame();
    // The haptics record accumulates, so the check compares the number of soft pulses before and
    // after the extra count.
    const auto soft = [] {
        const auto& r = Haptics::record();
        return std::count(r.begin(), r.end(), HapticKind::Soft);
    };
    const auto opened = soft();
    EXPECT_GE(opened, 1);
    crowd->ReinstatiteComponents();
    Frame();
    EXPECT_EQ(soft(), opened);
}

TEST_F(BossPartTest, TheFiguresPoseFollowsItsAnimatorParameters) {
    GameObject* go = Make("Boss");
    Boss* boss = go->GetComponent<Boss>();
    BossRig* rig = go->GetComponentInChildren<BossRig>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->armL, nullptr);
    Frame();
    Quaternion idle = rig->armL->localRotation();
    Vector3 idleScale = rig->body->localScale();
    boss->isPushing = true;
    Frames(2);
    // glm::eulerAngles works in radians, so the arm's angles must change by more than one radian,
    // about 57 degrees.
    EXPECT_GT(glm::length(glm::eulerAngles(rig->armL->localRotation()) - glm::eulerAngles(idle)), 1.0f);
    EXPECT_LT(rig->body->localScale().y, idleScale.y);
    boss->isPushing = false;
    boss->guyAnimation->SetTrigger("Ragdoll");
    Frame();
    EXPECT_TRUE(rig->limp);
    Quaternion before = rig->body->localRotation();
    Frames(10);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so a
    // gap of 1e-3 from 1 takes a turn of about 5 degrees.
    EXPECT_GT(std::fabs(glm::dot(before, rig->body->localRotation()) - 1.0f), 1e-3f);  // tumbling

    // The crash into a wall reports its end, which schedules the payout.
    gm->LevelBonus = 1.5f;
    Transform* stop = world.CreateObject("Stop")->transform();
    boss->OnWall(stop);
    Seconds(rig->wallDuration + 0.1f);
    EXPECT_TRUE(rig->wallFinished);
    // The payout follows the end of the crash after a delay of its own, so reaching wallFinished
    // is not enough. No crowd was killed here, so the wallet holds just 1.5 times 100.
    Seconds(0.6f);
    EXPECT_TRUE(gm->IsFinished);
    EXPECT_EQ(wallet->LevelCoins, 150);
}

TEST_F(BossPartTest, TheBonusPartIsAChainOfDoorsEndingInAWinningOne) {
    GameObject* part = Make("BonusPart");
    FinalBonus* chain = part->GetComponent<FinalBonus>();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->finalBonusStep.size(), 4u);
    EXPECT_TRUE(chain->finalBonusStep[0]->isActivate);
    for (size_t i = 0; i < 4; ++i) {
        FinalBonusStep* d = chain->finalBonusStep[i];
        EXPECT_NE(d->wallCollider, nullptr);
        EXPECT_NE(d->countText, nullptr);
        // Compared for every door, so the last must win and the three before it must not.
        EXPECT_EQ(d->DoWinning, i == 3);
        if (i > 0) {
            EXPECT_FALSE(d->isActivate);
            EXPECT_GT(d->StepCount, chain->finalBonusStep[i - 1]->StepCount);
        }
    }
}

TEST_F(BossPartTest, AMistypedBossFieldIsRefusedNamingItsFileAndField) {
    // A copy of the tree, so the bad key never reaches the template that was loaded.
    Json node = Template::Load("templates/Boss")->tree;
    node["components"][0]["KickSped"] = 3;
    try {
        InstantiateNode(node, "templates/Broken.json", nullptr, &world);
        FAIL() << "accepted";
    } catch (const AssetError& e) {
        std::string what = e.what();
        // The node is instantiated under the name Broken.json, yet the error must name Boss.json,
        // the file its tree was loaded from.
        EXPECT_NE(what.find("Boss.json"), std::string::npos) << what;
        EXPECT_NE(what.find("KickSped"), std::string::npos) << what;
    }
}

// [SECTION] kick explosion

class ExplosionTest : public BossPartTest {
protected:
    void SetUp() override {
        BossPartTest::SetUp();
        GameObject* go = world.CreateObject("Explosion");
        // Kept off until the quad, material and curves are set, so the component is complete when
        // it first becomes active.
        go->SetActive(false);
        fx = go->AddComponent<Explosion>();
        fx->ExplosionQuad = world.CreateObject("Quad", go->transform())->transform();
        fx->ExplosionMat = std::make_shared<Material>(ShaderKind::UnlitTransparent);
        fx->ScaleCurve = AnimationCurve::Linear(0, 1, 1, 5);
        fx->DistortionCurve = AnimationCurve::Linear(0, 2, 1, 0);
        // This curve maps 0 to 0 and 1 to 1, so timeScale acts as the plain speed of the effect.
        // The other two are straight lines as well, which lets expected values be worked out by
        // hand.
        fx->TimeScaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
        go->SetActive(true);
        Frame();
    }
    Explosion* fx = nullptr;
};

TEST_F(ExplosionTest, ARestartImplodesThenExplodesThenRests) {
    EXPECT_FLOAT_EQ(fx->ExplosionMat->GetFloat("_DistortionStrength"), 0.0f);
    EXPECT_EQ(fx->ExplosionQuad->localScale(), Vector3(1.0f));
    fx->Restart();
    Seconds(0.5f);
    EXPECT_EQ(fx->currentState, Explosion::State::Implode);
    EXPECT_GT(fx->ExplosionMat->GetFloat("_DistortionStrength"), 0.7f);
    Seconds(1.0f);  // 1.5 s: half a second into the explosion
    EXPECT_EQ(fx->currentState, Explosion::State::Explode);
    // ScaleCurve runs from 1 to 5, so 2.0 lies a quarter of the way along (1 + 4 * 0.25), which
    // half a second reaches in a two-second phase. The next wait brings the total to 3.1 s, just
    // past the end.
    EXPECT_NEAR(fx->ExplosionQuad->localScale().x, 2.0f, 0.1f);
    Seconds(1.6f);
    EXPECT_FALSE(fx->isStarted);
    EXPECT_EQ(fx->currentState, Explosion::State::Pause);
    EXPECT_FLOAT_EQ(fx->ExplosionQuad->localScale().x, 1.0f);
    float rest = fx->ExplosionQuad->localScale().x;
    // Another second at rest must change nothing: the effect plays once per Restart.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(fx->ExplosionQuad->localScale().x, rest);
}

TEST_F(ExplosionTest, ASlowClockStretchesTheEffect) {
    fx->Restart();
    fx->timeScale = 0.5f;  // the clock runs at half speed through TimeScaleCurve
    // At half speed 1.5 s advances the effect by only 0.75 s, so it is still imploding, where at
    // full speed it would already be exploding. At zero its clock must stop altogether.
    Seconds(1.5f);
    EXPECT_EQ(fx->currentState, Explosion::State::Implode);
    fx->timeScale = 0.0f;
    float t = fx->currentTime;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(fx->currentTime, t);
}

}  // namespace
}  // namespace burrow::testing
