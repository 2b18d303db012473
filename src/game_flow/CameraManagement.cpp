/*
 * Follows the crowd with a camera rig in two stages. doCharacterPosition records how far the crowd
 * has come, and LateUpdate then eases the rig towards that height through FollowStep, which also
 * eases the camera's local pose to the current view. Update handles the field of view and the
 * attached UI separately. FinalViewLimit caps the rig near the end of the level, using the
 * camera's present pose and field of view. Reset puts the rig back at its starting position.
 */
#include "game_flow/CameraManagement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "feedback/ShakeTransform.h"
#include "game_flow/GameManager.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/SectionPart.h"
#include "game_flow/ViewportHandler.h"

namespace burrow {

CameraManagement* CameraManagement::Instance = nullptr;

void CameraManagement::Awake() {
    Instance = this;
    // The rig's position at wake-up becomes the start that Reset returns to and the floor for the
    // final view limit.
    currentPosition = startPosition = OrgStartPosition = transform->position();
    currentFreePosition = currentPosition;
    // The rig's own camera first: while the loading scene is still open its camera exists too.
    if (mainCameraTransform) mainCamera = mainCameraTransform->gameObject()->GetComponentInChildren<Camera>();
    if (!mainCamera) mainCamera = Camera::main();
    if (mainCamera) TargetFov = OrgFov = mainCamera->fieldOfView;
}

void CameraManagement::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The viewport handler's value takes precedence over the one captured in Awake.
float CameraManagement::OrgFovOfViewport() const {
    return ViewportHandler::Instance ? ViewportHandler::Instance->orgFov : OrgFov;
}

void CameraManagement::doCharacterPosition(Vector3 c, bool IgnoreFinished) {
    if (!IgnoreFinished && GameManager::Instance && GameManager::Instance->IsFinished) return;
    currentFreePosition = c;
    // The follow height only ratchets up: at 5, a crowd point at 4.5 changes nothing and one at
    // 5.5 raises it to 5.5. The free position above takes the point in both cases.
    if (c.y - startPosition.y > currentPosition.y - startPosition.y) currentPosition.y = c.y;
}

void CameraManagement::Update() {
    // Unclamped, so a curve value outside 0 to 1 overshoots: from 75 to 80, a value of 1.2 gives
    // 81.
    TargetFov = ActivePushFov ? Mathf::LerpUnclamped(pushFovStart, pushFovEnd, pushFovCurve.Evaluate(PushFovEvaluation))
                              : OrgFovOfViewport();
    // The view widens smoothly for the push and the kick, and eases back after.
    if (mainCamera) mainCamera->fieldOfView = Mathf::Lerp(mainCamera->fieldOfView, TargetFov, Time::deltaTime * fovTransitionSpeed);
    if (followedUI) {
        Vector3 p = followedUI->position();
        p.y = Mathf::Lerp(p.y, currentPosition.y, Time::deltaTime * followUISpeed);
        followedUI->SetPosition(p);
    }
}

void CameraManagement::LateUpdate() { FollowStep(Time::deltaTime); }

void CameraManagement::FollowStep(float dt) {
    // Clamped so a long frame lands on the target instead of passing it: at speed 3, a 0.5 s frame
    // gives 1.5, cut to 1.
    float k = Mathf::Clamp01(dt * (currentCamPosIndex < 2 ? followSpeed : followSpeed_2));
    Vector3 rig = transform->position();
    if (FreeFollow) {
        // Free follow may move back down, unlike the normal follow, but x and z are pinned to the
        // rig so it travels along y alone.
        currentFreePosition.x = rig.x;
        currentFreePosition.z = rig.z;
        transform->SetPosition(Lerp(rig, currentFreePosition, k));
    } else {
        // Near the final crowd the view stops at the floor instead of showing the void past it.
        Vector3 target = currentPosition;
        float limit = 0.0f;
        // The limit itself is held at or above the start height: with start 0, target 5 and limit
        // -2, the rig goes to 0, not -2.
        if (FinalViewLimit(limit)) target.y = std::min(target.y, std::max(limit, startPosition.y));
        transform->SetPosition(Lerp(rig, target, k));
        // Keeps the free position on the rig, so switching FreeFollow on does not head for an
        // outdated crowd point.
        currentFreePosition = transform->position();
    }
    if (!mainCameraTransform || camPositions.empty()) return;
    // The index is used unchecked here; SetCamIndex keeps it in range, so change it through that
    // method.
    Transform* view = camPositions[static_cast<size_t>(currentCamPosIndex)];
    if (!view) return;
    float c = Mathf::Clamp01(dt * camTransitionSpeed);
    mainCameraTransform->SetLocalPosition(Lerp(mainCameraTransform->localPosition(), view->localPosition(), c));
    mainCameraTransform->SetLocalRotation(glm::slerp(mainCameraTransform->localRotation(), view->localRotation(), c));
}

// Casts the picture's two edges onto the final part's plane, takes the higher meeting point and
// works out how far the rig must shift to bring it to the allowed end. rigY is written only when
// the result is true.
bool CameraManagement::FinalViewLimit(float& rigY) const {
    const LevelGenerator* level = LevelGenerator::Instance;
    if (!level || !level->FinalPart || level->InitFinalPart != level->FinalPart) return false;
    const SectionPart* part = level->FinalPart;
    if (!part->gameObject->activeInHierarchy() || !mainCamera || !mainCameraTransform) return false;
    const Transform* centre = part->centerTransform ? part->centerTransform : part->transform;
    const float end = centre->position().y + part->offset.y + part->SectionBounds.extents.y;
    const float planeZ = part->transform->position().z;
    // The picture's top and bottom edges, as the holder looks (the view without its shake); the
    // one meeting the course further along +y is the far edge.
    const Vector3 eye = mainCameraTransform->position();
    const Quaternion look = mainCameraTransform->rotation();
    const float slope = std::tan(0.5f * mainCamera->fieldOfView * Mathf::Deg2Rad);
    bool found = false;
    float farEdge = 0.0f;
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 dir = look * Vector3(0.0f, side * slope, 1.0f);
        // An edge parallel to the plane, or one meeting it behind the eye, gives no usable point
        // and is skipped.
        if (std::abs(dir.z) < 1e-6f) continue;
        const float t = (planeZ - eye.z) / dir.z;
        if (t <= 0.0f) continue;
        const float y = eye.y + t * dir.y;
        farEdge = found ? std::max(farEdge, y) : y;
        found = true;
    }
    if (!found) return false;
    // The camera moves one for one with the rig, so the overshoot is subtracted directly: rig 10,
    // end 20, margin 0.25 and far edge 21 give 9.25.
    rigY = transform->position().y + (end + finalViewMargin - farEdge);
    return true;
}

void CameraManagement::SetCamIndex(int index, bool Complete) {
    int n = static_cast<int>(camPositions.size());
    // With 3 views, index 5 becomes 2 and -1 becomes 0. Without Complete, the camera eases to the
    // view in later FollowStep calls.
    currentCamPosIndex = n > 0 ? std::clamp(index, 0, n - 1) : 0;
    if (Complete && mainCameraTransform && n > 0) {
        if (Transform* view = camPositions[static_cast<size_t>(currentCamPosIndex)]) {
            mainCameraTransform->SetLocalPosition(view->localPosition());
            mainCameraTransform->SetLocalRotation(view->localRotation());
        }
    }
}

void CameraManagement::ShakeCam(int index) {
    if (!shakeTransform || index < 0 || index >= static_cast<int>(shakeTransformEventData.size())) return;
    shakeTransform->AddShakeEvent(shakeTransformEventData[static_cast<size_t>(index)]);
}

void CameraManagement::Reset() {
    transform->SetPosition(OrgStartPosition);
    currentPosition = startPosition = OrgStartPosition = transform->position();
    // Both targets must move with the rig, or the next follow step would pull it back up the
    // course. The view index is left unchanged.
    currentFreePosition = currentPosition;
    ActivePushFov = false;
    FreeFollow = false;
    TargetFov = OrgFovOfViewport();
    if (mainCamera) mainCamera->fieldOfView = TargetFov;
}

void CameraManagement::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("camPositions", camPositions);
    r("mainCameraTransform", mainCameraTransform);
    r("followSpeed", followSpeed);
    r("followSpeed_2", followSpeed_2);
    r("camTransitionSpeed", camTransitionSpeed);
    r("followedUI", followedUI);
    r("followUISpeed", followUISpeed);
    r("shakeTransform", shakeTransform);
    r("shakeTransformEventData", shakeTransformEventData);
    r("pushFovStart", pushFovStart);
    r("pushFovEnd", pushFovEnd);
    r("pushFovCurve", pushFovCurve);
    r("fovTransitionSpeed", fovTransitionSpeed);
    r("finalViewMargin", finalViewMargin);
}

}  // namespace burrow
