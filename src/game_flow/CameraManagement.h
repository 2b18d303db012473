// Moves the camera rig up the course as the crowd advances, eases the camera (a child of the
// rig) to the current authored view, and starts camera shakes. Runs after every Update.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CurveCodecs.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"
#include "feedback/ShakeTransformEventData.h"

namespace burrow {

class Camera;
class ShakeTransform;

class CameraManagement : public Component {
public:
    static CameraManagement* Instance;

    std::vector<Transform*> camPositions;  // views; 0 follows the crowd
    Transform* mainCameraTransform = nullptr;
    float followSpeed = 3.0f;    // rig follow rate in views 0 and 1
    float followSpeed_2 = 6.0f;  // rig follow rate in views 2 and above
    float camTransitionSpeed = 3.0f;
    Transform* followedUI = nullptr;
    float followUISpeed = 1.0f;
    ShakeTransform* shakeTransform = nullptr;
    std::vector<ShakeTransformEventData> shakeTransformEventData;
    float pushFovStart = 75.0f;
    float pushFovEnd = 80.0f;
    AnimationCurve pushFovCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float fovTransitionSpeed = 8.0f;
    // How far past the end of the level's final area the follow view may look, in world units.
    float finalViewMargin = 0.25f;

    Vector3 currentPosition{0.0f};
    Vector3 currentFreePosition{0.0f};
    Vector3 startPosition{0.0f};
    Vector3 OrgStartPosition{0.0f};
    int currentCamPosIndex = 0;
    bool FreeFollow = false;
    bool ActivePushFov = false;
    float PushFovEvaluation = 0.0f;
    float TargetFov = 60.0f;
    float OrgFov = 60.0f;
    Camera* mainCamera = nullptr;

    void doCharacterPosition(Vector3 c_Position, bool IgnoreFinished);
    void SetCamIndex(int index, bool Complete);
    void ShakeCam(int index);
    void Reset();

    // The follow step of one frame of `dt` seconds (LateUpdate runs it with the frame time).
    void FollowStep(float dt);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

    // The highest rig height at which the follow view's far edge stays within finalViewMargin of
    // the end of the level's standing final area; false on levels that end otherwise.
    bool FinalViewLimit(float& rigY) const;

private:
    float OrgFovOfViewport() const;
};

}  // namespace burrow
