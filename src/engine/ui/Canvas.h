// Canvas: the root of a screen-space overlay. Its rect is the whole screen, measured in canvas
// units: the screen is scaled from referenceResolution by matching its width, its height, or a
// logarithmic blend of the two (matchWidthOrHeight 0 = width, 1 = height). Root canvases draw in
// ascending sortingOrder after the 3D scene (ties in the order they were enabled); a Canvas below
// another Canvas is drawn as part of its parent's tree.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

class Canvas : public Component {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};  // reference pixels
    float matchWidthOrHeight = 0.0f;                // 0 = match width, 1 = match height
    int sortingOrder = 0;                           // higher draws later, on top

    // Screen pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The canvas rect (the whole screen in canvas units) and its map to screen pixels.
    UILayout RootLayout() const;
    // True when no Canvas sits above this one.
    bool isRootCanvas() const;

    // Screen size in pixels: the active Renderer's, or 1080 x 1920 without one.
    static Vector2 ScreenSize();
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& all();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
