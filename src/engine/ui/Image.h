// Image: a coloured rectangle, optionally textured with a sprite (a region of a texture given by
// uvRect, origin top-left), optionally with rounded corners, optionally only partly filled:
// Horizontal (from the left or right edge), Vertical (from the bottom or top edge) or Radial360
// (a sweep from twelve o'clock, clockwise). Texture coordinates follow the rect, so a filled part
// shows the part of the sprite under it.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace burrow {

class Texture;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Left and Bottom share a value, as do Right and Top: which one applies follows the method.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"None", FillMethod::None},
                                                                    {"Horizontal", FillMethod::Horizontal},
                                                                    {"Vertical", FillMethod::Vertical},
                                                                    {"Radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<FillOrigin> {
    static constexpr std::pair<const char*, FillOrigin> values[] = {{"Left", FillOrigin::Left},
                                                                    {"Right", FillOrigin::Right},
                                                                    {"Bottom", FillOrigin::Bottom},
                                                                    {"Top", FillOrigin::Top}};
};

class Image : public Graphic {
public:
    const Texture* sprite = nullptr;  // null draws the renderer's white texture
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;  // canvas units; clamped to half the shorter side
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1.0f;  // 0..1, used when fillMethod is not None

    void Populate(UIDrawList& out, const UILayout& layout, float alpha) override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
