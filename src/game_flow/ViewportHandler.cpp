/*
 * Computes a field of view from the authored size and screen shape, and applies it when the
 * component wakes.
 */
#include "game_flow/ViewportHandler.h"

#include "engine/render/Camera.h"

namespace burrow {

ViewportHandler* ViewportHandler::Instance = nullptr;

float ViewportHandler::FovFor(float unitsSize, Constraint c, float aspect) {
    // A size of 2 gives 60 in portrait, and 30 in landscape at aspect 2.
    float fov = 30.0f * unitsSize;
    if (c == Constraint::Landscape && aspect > 0.0f) fov /= aspect;
    return fov;
}

void ViewportHandler::Awake() {
    Instance = this;
    Camera* cam = GetComponent<Camera>();
    // Without a camera, a 0.5625 aspect still lets orgFov be computed.
    float aspect = cam ? cam->aspect() : 1080.0f / 1920.0f;
    orgFov = FovFor(UnitsSize, constraint, aspect);
    if (cam) cam->fieldOfView = orgFov;
}

void ViewportHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ViewportHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("UnitsSize", UnitsSize);
    r("constraint", constraint);
}

}  // namespace burrow
