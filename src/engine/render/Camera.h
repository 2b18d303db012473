// Camera: a perspective (or orthographic) view of the world onto the whole screen.
//
// Conventions (kept by every conversion here and by the renderer):
// - The camera looks along its transform's forward (+z), with +y up and +x to the right of the
//   screen (a left-handed view, as the game's authored cameras expect).
// - worldToCameraMatrix maps the world into that camera space: +z is the distance in front.
//   projectionMatrix maps camera space to GL clip space (z in -1..1 from near to far).
// - Screen points are pixels with the origin at the BOTTOM-left, y up; a screen point's z is the
//   distance along forward. (UI and finger input use top-left pixels: y_screen = height - y_ui.)
// - The screen's pixel size is Renderer::ScreenWidth()/ScreenHeight(); the aspect follows it
//   unless SetAspect fixes it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Plane.h"
#include "engine/render/Ray.h"

namespace burrow {

enum class CameraClearFlags {
    SolidColor,  // colour and depth
    Depth,       // depth only: draws over the cameras before it
    Nothing,
};

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<const char*, CameraClearFlags> values[] = {
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing}};
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;  // cameras draw in increasing depth
    bool orthographic = false;
    float orthographicSize = 5.0f;       // half the view's height in world units, when orthographic
    uint32_t cullingMask = 0xffffffffu;  // layers drawn (bit per layer)

    // Width over height: the screen's unless fixed.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera, of the current
    // world (of any world when there is none); null when there is no camera.
    static Camera* main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& allCameras() { return ComponentList<Camera>::all(); }

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen point (pixels, bottom-left origin) at distance z in front of the camera to the world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The ray from the near plane through a screen point (its z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    // Screen point over the screen's size: 0..1 on screen.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // The six planes bounding the view, normals pointing inside, in the order left, right, bottom,
    // top, near, far.
    void CalculateFrustumPlanes(Plane planes[6]) const;
    static void CalculateFrustumPlanes(const Matrix4x4& viewProjection, Plane planes[6]);
    // Whether a box lies at least partly inside all six planes.
    static bool TestPlanesAABB(const Plane* planes, const Bounds& bounds);

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
    void Reflect(Reflector& r) override;

private:
    friend struct ComponentList<Camera>;
    int listIndex_ = -1;
    float aspect_ = 0.0f;
};

}  // namespace burrow
