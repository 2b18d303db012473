// An on/off switch: when its toggle changes, the handle slides to the mirror position across its
// anchor in 0.2 s and the background takes the on or the off tint. A change that arrives while a
// slide runs moves nothing (the toggle still holds it).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

class Image;
class RectTransform;
class Toggle;

class SwitchToggle : public Component {
public:
    static constexpr float SlideSeconds = 0.2f;

    RectTransform* uiHandleRectTransform = nullptr;  // its parent carries the background image
    Color backgroundActiveColor{0.25f, 0.77f, 0.42f, 1.0f};
    Color handleActiveColor{1, 1, 1, 1};  // authored, not applied
    Image* backgroundImage = nullptr;
    Image* handleImage = nullptr;
    Color backgroundDefaultColor{1, 1, 1, 1};
    Color handleDefaultColor{1, 1, 1, 1};
    Toggle* toggle = nullptr;
    Vector2 handlePosition{0, 0};
    bool isRunning = false;

    void OnSwitch(bool on);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void Finish();
    float start_ = 0.0f;
    float t_ = 0.0f;
    float x0_ = 0.0f;
    float d_ = 0.0f;
    bool on_ = false;
};

}  // namespace burrow
