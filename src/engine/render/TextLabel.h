// TextLabel: world-space text (a guy counter over a crowd, a gate's "x2"), drawn from the shared
// font atlas as one instanced batch of glyph quads. `size` is the world height of the font's em
// (its base pixel size); lines break at '\n'; the block is centred vertically on the object and
// aligned horizontally as asked. It faces the camera (billboard) or lies in the transform's XY
// plane, read from its -z side like Mesh::Quad.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/ComponentList.h"

namespace burrow {

class Font;
class Material;
class Texture;

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<const char*, TextAlignment> values[] = {
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
};

class TextLabel : public Component {
public:
    std::string text;
    float size = 1.0f;  // world units per em, before the transform's scale
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    bool billboard = false;
    bool bold = false;
    int sortingOrder = 0;

    void SetText(const std::string& t) { text = t; }

    // One glyph in the label's own plane (x right, y up, world units before the transform).
    struct GlyphQuad {
        Vector2 center;
        Vector2 size;
        Vector4 uvRect;  // atlas rectangle (u0, v0, u1, v1)
    };
    // The laid-out glyphs, redone only when the text, size, alignment or face changed.
    const std::vector<GlyphQuad>& glyphs();
    // Width and height of the laid-out block in the label's plane.
    Vector2 textSize();
    // The font's atlas for drawing (null without a renderer or font).
    const Texture* atlas() const;
    const Material* drawMaterial() const;
    Bounds bounds();

    static const std::vector<TextLabel*>& all() { return ComponentList<TextLabel>::all(); }

    void OnEnable() override;
    void OnDisable() override;
    ~TextLabel() override;
    void Reflect(Reflector& r) override;

private:
    friend struct ComponentList<TextLabel>;
    void Layout();
    int listIndex_ = -1;
    std::vector<GlyphQuad> glyphs_;
    Vector2 blockSize_{0, 0};
    std::string laidText_;
    float laidSize_ = -1.0f;
    TextAlignment laidAlignment_ = TextAlignment::Center;
    bool laidBold_ = false;
    bool laidOnce_ = false;
};

}  // namespace burrow
