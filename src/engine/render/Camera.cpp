/*
 * Converts points between world, camera and screen space and derives the planes used for culling.
 * Matrices are computed on each call from the transform and the public fields, so there is no
 * cache to invalidate. WorldToScreenPoint and ScreenToWorldPoint apply the projection's scale
 * factors by hand, so a change to projectionMatrix must be mirrored in both. Enabled cameras are
 * kept in ComponentList, which main() searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace burrow {

float Camera::aspect() const {
    // Zero or less means not fixed, which is what ResetAspect relies on.
    if (aspect_ > 0.0f) return aspect_;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

int Camera::pixelWidth() const { return Renderer::ScreenWidth(); }
int Camera::pixelHeight() const { return Renderer::ScreenHeight(); }

Camera* Camera::main() {
    World* w = World::current();
    Camera* first = nullptr;
    // A tagged camera wins wherever it stands in the list; the first one seen is only the
    // fallback.
    for (Camera* c : allCameras()) {
        if (w && c->gameObject->world() != w) continue;
        if (c->gameObject->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    float n = nearClipPlane, f = farClipPlane;
    Matrix4x4 p(0.0f);
    if (orthographic) {
        p[0][0] = 1.0f / (orthographicSize * a);
        p[1][1] = 1.0f / orthographicSize;
        // Maps depth linearly: with near 1 and far 3 the scale is 1 and the offset -2, so z = 1
        // gives -1 and z = 3 gives 1.
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        float t = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        p[0][0] = t / a;
        p[1][1] = t;
        p[2][2] = (f + n) / (f - n);
        // Puts camera z into w, positive because +z is in front. With near 1 and far 3, z = 2
        // gives (2 * 2 - 3) / 2 = 0.5 after the divide, so depth is not linear here.
        p[2][3] = 1.0f;
        p[3][2] = -2.0f * f * n / (f - n);
    }
    return p;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Quaternion r = transform->rotation();
    // For a unit quaternion the conjugate is the inverse, so no general matrix inverse is needed.
    // The transform's scale is left out, and a scaled parent does not stretch the view.
    Matrix4x4 inv = glm::mat4_cast(glm::conjugate(r));
    inv[3] = Vector4(-(glm::conjugate(r) * transform->position()), 1.0f);
    return inv;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    Matrix4x4 m = glm::mat4_cast(transform->rotation());
    m[3] = Vector4(transform->position(), 1.0f);
    return m;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
    Vector2 ndc;
    if (orthographic) {
        ndc = Vector2(v.x / (orthographicSize * aspect()), v.y / orthographicSize);
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Avoids dividing by zero in the camera's own plane. Points behind the camera keep a
        // negative z and come out mirrored, so callers must check the result's z before using x
        // and y.
        float z = std::abs(v.z) < 1e-12f ? 1e-12f : v.z;
        ndc = Vector2(v.x / (z * t * aspect()), v.y / (z * t));
    }
    return Vector3((ndc.x + 1.0f) * 0.5f * pixelWidth(), (ndc.y + 1.0f) * 0.5f * pixelHeight(), v.z);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    return Vector3(s.x / pixelWidth(), s.y / pixelHeight(), s.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // On a screen 800 pixels wide, x = 600 becomes 600 / 800 * 2 - 1 = 0.5.
    Vector2 ndc(screen.x / pixelWidth() * 2.0f - 1.0f, screen.y / pixelHeight() * 2.0f - 1.0f);
    Vector3 v;
    if (orthographic) {
        v = Vector3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, screen.z);
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        v = Vector3(ndc.x * screen.z * t * aspect(), ndc.y * screen.z * t, screen.z);
    }
    return Vector3(cameraToWorldMatrix() * Vector4(v, 1.0f));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
    if (orthographic) return Ray(origin, transform->forward());
    // In perspective, two depths under one pixel give the direction. The difference is one unit
    // long at the screen centre and longer towards the edges.
    Vector3 further = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane + 1.0f));
    return Ray(origin, further - origin);
}

void Camera::CalculateFrustumPlanes(Plane planes[6]) const {
    CalculateFrustumPlanes(projectionMatrix() * worldToCameraMatrix(), planes);
}

void Camera::CalculateFrustumPlanes(const Matrix4x4& m, Plane planes[6]) {
    // GLM indexes by column first, so a row is gathered across the four columns. A point is inside
    // when -w <= x <= w, and likewise for y and z, which makes each plane a sum or difference of
    // the last row and another.
    auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const Vector4 eq[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        Vector3 n(eq[i]);
        float len = glm::length(n);
        // Dividing by the normal's length turns the plane's value into a distance in world units,
        // which TestPlanesAABB compares with box extents.
        planes[i] = len > 0.0f ? Plane(n / len, eq[i].w / len) : Plane(Vector3(0, 0, 1), 0.0f);
    }
}

bool Camera::TestPlanesAABB(const Plane* planes, const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        // The box's half-size along the plane normal. A centre 2 behind the plane is rejected with
        // reach 1 and kept with reach 3. Planes are tested one at a time, so a box just outside a
        // frustum corner can still pass.
        float reach = glm::dot(glm::abs(p.normal), b.extents);
        if (glm::dot(p.normal, b.center) + p.distance + reach < 0.0f) return false;
    }
    return true;
}

void Camera::OnEnable() { ComponentList<Camera>::Add(this); }
void Camera::OnDisable() { ComponentList<Camera>::OrderedRemove(this); }
Camera::~Camera() { ComponentList<Camera>::OrderedRemove(this); }

void Camera::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("fieldOfView", fieldOfView);
    r("nearClipPlane", nearClipPlane);
    r("farClipPlane", farClipPlane);
    r("backgroundColor", backgroundColor);
    r("clearFlags", clearFlags);
    r("depth", depth);
    r("orthographic", orthographic);
    r("orthographicSize", orthographicSize);
    r("aspect", aspect_);
    r("cullingMask", cullingMask);
}

}  // namespace burrow
