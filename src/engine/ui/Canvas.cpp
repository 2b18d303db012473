/*
 * Keeps the list of enabled canvases and works out how canvas units map to screen pixels, with
 * RootLayout building its rect, scale and offset from scaleFactor.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

namespace burrow {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

void Canvas::OnEnable() {
    auto& reg = Registry();
    if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.push_back(this);
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

Vector2 Canvas::ScreenSize() {
    return Vector2(static_cast<float>(Renderer::ScreenWidth()), static_cast<float>(Renderer::ScreenHeight()));
}

float Canvas::scaleFactor() const {
    Vector2 screen = ScreenSize();
    // A zero or negative reference has no usable ratio or logarithm, so units equal pixels.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending logarithms weighs doubling and halving equally: ratios of 2 and 0.5 at a match of
    // 0.5 give logs 1 and -1, which average to 0, a factor of 1.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

UILayout Canvas::RootLayout() const {
    Vector2 screen = ScreenSize();
    float s = scaleFactor();
    UILayout l;
    l.rect = Rect(0.0f, 0.0f, screen.x / s, screen.y / s);
    // The negative y scale flips the axis: canvas y 0 lands on screen.y and the canvas top on 0.
    l.scale = Vector2(s, -s);
    l.offset = Vector2(0.0f, screen.y);
    return l;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("referenceResolution", referenceResolution);
    r("matchWidthOrHeight", matchWidthOrHeight);
    r("sortingOrder", sortingOrder);
}

}  // namespace burrow
