/*
 * Drives the camera rig by hand and checks where it goes. A reported character position sets a
 * target height, FollowStep() moves the rig part of the way to it and eases the holder towards the
 * selected view, and Reset() undoes both. The rig, the holder and the camera are nested, so
 * following, view changes and shaking act on separate transforms and add up. The last test covers
 * the field of view worked out by ViewportHandler, which needs no rig.
 */
#include "GameFlowFixture.h"
#include "engine/render/Camera.h"
#include "feedback/ShakeTransform.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/ViewportHandler.h"

namespace burrow::testing {
namespace {

class CameraTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        GameObject* rig = world.CreateObject("Rig");
        // The tests take this as the starting point: height 2 is the first target, and x = 1 and z
        // = -10 must survive following.
        rig->transform()->SetPosition(Vector3(1, 2, -10));
        GameObject* holder = world.CreateObject("Holder", rig->transform());
        GameObject* camGo = world.CreateObject("Camera", holder->transform());
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<Camera>();
        shake = camGo->AddComponent<ShakeTransform>();
        GameObject* views = world.CreateObject("Views", rig->transform());
        std::vector<Transform*> cams;
        for (int i = 0; i < 5; ++i) {
            Transform* v = world.CreateObject("View" + std::to_string(i), views->transform())->transform();
            // View i lies at (0, -i, -i) and is pitched by 10 * i degrees, so the holder's local
            // height tells which view it has reached.
            v->SetLocalPosition(Vector3(0, -float(i), -float(i)));
            v->SetLocalEulerAngles(Vector3(10.0f * i, 0, 0));
            cams.push_back(v);
        }
        cm = rig->AddComponent<CameraManagement>();
        cm->camPositions = cams;
        cm->mainCameraTransform = holder->transform();
        cm->shakeTransform = shake;
    }
    CameraManagement* cm = nullptr;
    Camera* camera = nullptr;
    ShakeTransform* shake = nullptr;
};

// A report below the current target is ignored: after 5, a report of 4 leaves 5, and 7 raises it.
// The 9s in x and z must have no effect.
TEST_F(CameraTest, NormalTargetOnlyMovesUp) {
    const float reports[] = {5.0f, 4.0f, 7.0f}, targets[] = {5.0f, 5.0f, 7.0f};
    for (int i = 0; i < 3; ++i) {
        cm->doCharacterPosition(Vector3(9, reports[i], 9), false);
        EXPECT_FLOAT_EQ(cm->currentPosition.y, targets[i]) << "after reporting " << reports[i];
    }
    EXPECT_FLOAT_EQ(cm->currentPosition.x, 1.0f) << "x and z stay at the start";
    EXPECT_FLOAT_EQ(cm->currentPosition.z, -10.0f);
}

// Once IsFinished is set, a report without the boss flag leaves the target at 2, while the boss's
// report moves both the normal and the free target to 30.
TEST_F(CameraTest, AfterAWinOnlyTheBossMovesTheFreeTarget) {
    GameManager* gm = MakeManager();
    gm->IsFinished = true;
    cm->doCharacterPosition(Vector3(0, 30, 0), false);
    EXPECT_FLOAT_EQ(cm->currentPosition.y, 2.0f);
    cm->doCharacterPosition(Vector3(0, 30, 0), true);
    EXPECT_FLOAT_EQ(cm->currentFreePosition.y, 30.0f);
    EXPECT_FLOAT_EQ(cm->currentPosition.y, 30.0f);
}

// The share depends on the view. In view 0 the gap of 100 closes by 5%, from 2 to 7; in view 2 the
// remaining 95 closes by 10%, from 7 to 16.5.
TEST_F(CameraTest, RigClosesAFixedShareOfTheGapPerFrame) {
    const float dt = 1.0f / 60.0f;
    cm->doCharacterPosition(Vector3(0, 102, 0), false);
    cm->FollowStep(dt);
    EXPECT_NEAR(cm->transform->position().y, 2.0f + 100.0f * 0.05f, 1e-3f);
    cm->SetCamIndex(2, false);
    cm->FollowStep(dt);
    EXPECT_NEAR(cm->transform->position().y, 7.0f + 95.0f * 0.1f, 1e-3f);
}

TEST_F(CameraTest, FreeFollowTracksOnlyTheHeight) {
    cm->FreeFollow = true;
    cm->doCharacterPosition(Vector3(50, 12, 50), true);
    for (int i = 0; i < 600; ++i) cm->FollowStep(1.0f / 60.0f);
    EXPECT_NEAR(cm->transform->position().y, 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cm->transform->position().x, 1.0f);
    EXPECT_FLOAT_EQ(cm->transform->position().z, -10.0f);
}

// With five views, 9 becomes 4 and -3 becomes 0. Passing false eases the holder over later steps,
// while true places it at once, so no FollowStep() is needed before the last check.
TEST_F(CameraTest, ViewIndexIsClampedAndEasedTo) {
    cm->SetCamIndex(9, false);
    EXPECT_EQ(cm->currentCamPosIndex, 4);
    for (int i = 0; i < 600; ++i) cm->FollowStep(1.0f / 60.0f);
    EXPECT_NEAR(cm->mainCameraTransform->localPosition().y, -4.0f, 1e-3f);
    cm->SetCamIndex(-3, true);
    EXPECT_EQ(cm->currentCamPosIndex, 0);
    EXPECT_EQ(cm->mainCameraTransform->localPosition(), Vector3(0));
}

TEST_F(CameraTest, ResetReturnsTheRigAndItsFieldOfView) {
    cm->doCharacterPosition(Vector3(0, 50, 0), false);
    Frames(30);
    // Both modes are switched on and the field of view is spoiled, so that Reset() has something
    // to undo besides the position.
    cm->FreeFollow = cm->ActivePushFov = true;
    camera->fieldOfView = 90;
    cm->Reset();
    EXPECT_EQ(cm->transform->position(), Vector3(1, 2, -10));
    EXPECT_FLOAT_EQ(cm->currentPosition.y, 2.0f);
    EXPECT_FALSE(cm->FreeFollow || cm->ActivePushFov);
    EXPECT_FLOAT_EQ(camera->fieldOfView, cm->OrgFov);
}

TEST_F(CameraTest, PushKickRangeDrivesTheTargetFov) {
    cm->ActivePushFov = true;
    cm->PushFovEvaluation = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(cm->TargetFov, 77.5f);
}

TEST_F(CameraTest, ShakeCamStartsThePreset) {
    // Three presets make 1 a valid index and 7 an invalid one, which must add no event.
    cm->shakeTransformEventData.resize(3);
    cm->ShakeCam(1);
    EXPECT_EQ(shake->shakeEvents.size(), 1u);
    cm->ShakeCam(7);  // no such preset
    EXPECT_EQ(shake->shakeEvents.size(), 1u);
}

TEST(ViewportHandlerTest, FieldOfViewFromTheAuthoredSize) {
    // An aspect of 0.5625 is exact in binary but 16 / 9 is not, so the second case is compared
    // with a tolerance.
    EXPECT_FLOAT_EQ(ViewportHandler::FovFor(2, ViewportHandler::Constraint::Portrait, 0.5625f), 60.0f);
    EXPECT_NEAR(ViewportHandler::FovFor(2, ViewportHandler::Constraint::Landscape, 16.0f / 9.0f), 33.75f, 1e-3f);
}

}  // namespace
}  // namespace burrow::testing
