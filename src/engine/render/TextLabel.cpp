/*
 * Lays UTF-8 text out as glyph quads in the label's own space, y up, around its origin. Layout is
 * lazy: glyphs() redoes it when an input has changed, and textSize() and bounds() go through
 * glyphs(), so they are never behind the text.
 */
#include "engine/render/TextLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/SpriteRenderer.h"

namespace burrow {

const std::vector<TextLabel::GlyphQuad>& TextLabel::glyphs() {
    // Colour, billboard and sortingOrder are not compared because they move no glyph.
    if (!laidOnce_ || laidText_ != text || laidSize_ != size || laidAlignment_ != alignment ||
        laidBold_ != bold)
        Layout();
    return glyphs_;
}

Vector2 TextLabel::textSize() {
    glyphs();
    return blockSize_;
}

void TextLabel::Layout() {
    // The inputs are recorded before the early return, so an empty label is not laid out again on
    // each call.
    laidOnce_ = true;
    laidText_ = text;
    laidSize_ = size;
    laidAlignment_ = alignment;
    laidBold_ = bold;
    glyphs_.clear();
    blockSize_ = Vector2(0, 0);
    Font* font = Font::Get(bold);
    if (!font || text.empty() || font->baseSize <= 0.0f) return;
    const float k = size / font->baseSize;  // world units per base pixel

    // Lines first (their widths decide where each starts), then the glyphs of each.
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    const float blockHeight = static_cast<float>(lines) * font->lineHeight;
    // Two lines of height 40 with ascent 30 make a block of 80, with baselines at -10 and 30.
    float baseline = -blockHeight * 0.5f + font->ascent;  // base pixels, y down from the centre
    float widest = 0.0f;
    size_t lineStart = 0;
    // The <= lets a trailing newline produce its empty last line, matching the count above.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        float width = 0.0f;
        uint32_t prev = 0;
        for (size_t i = lineStart; i < lineEnd;) {
            // DecodeUtf8 moves i past the character, so the loop has no step of its own. This pass
            // must add up kerning and advance as the second does, or alignment drifts.
            uint32_t cp = Font::DecodeUtf8(text, i);
            if (prev) width += font->Kerning(prev, cp);
            width += font->Find(cp)->advance;
            prev = cp;
        }
        widest = std::max(widest, width);
        float pen = alignment == TextAlignment::Left    ? 0.0f
                    : alignment == TextAlignment::Right ? -width
                                                        : -width * 0.5f;
        prev = 0;
        for (size_t i = lineStart; i < lineEnd;) {
            uint32_t cp = Font::DecodeUtf8(text, i);
            if (prev) pen += font->Kerning(prev, cp);
            const Font::Glyph* g = font->Find(cp);
            // Glyphs without area, such as a space, make no quad but still advance the pen.
            if (g->size.x > 0.0f && g->size.y > 0.0f) {
                Vector2 topLeft(pen + g->offset.x, baseline + g->offset.y);
                Vector2 centre = topLeft + g->size * 0.5f;
                // Layout runs y down in base pixels; the quad's centre is flipped to y up and
                // scaled to world units.
                glyphs_.push_back({Vector2(centre.x, -centre.y) * k, g->size * k,
                                   Vector4(g->uv0.x, g->uv0.y, g->uv1.x, g->uv1.y)});
            }
            pen += g->advance;
            prev = cp;
        }
        baseline += font->lineHeight;
        lineStart = lineEnd + 1;
    }
    blockSize_ = Vector2(widest, blockHeight) * k;
}

const Texture* TextLabel::atlas() const {
    Font* font = Font::Get(bold);
    return font ? font->atlas() : nullptr;
}

const Material* TextLabel::drawMaterial() const { return SpriteMaterialFor(atlas()); }

Bounds TextLabel::bounds() {
    Vector2 s = textSize();
    Vector3 scale = transform->lossyScale();
    // The larger axis scale covers both directions, and the 1e-6 floor keeps a label scaled to
    // zero from multiplying by zero. A 6 x 8 block at scale 1 gives 5, or 10 when aligned left or
    // right.
    float half =
        0.5f * std::sqrt(s.x * s.x + s.y * s.y) * std::max({std::abs(scale.x), std::abs(scale.y), 1e-6f});
    // Left or right alignment puts the block beside the origin: a box of the full diagonal holds it.
    if (alignment != TextAlignment::Center) half *= 2.0f;
    return Bounds{transform->position(), Vector3(half)};
}

void TextLabel::OnEnable() { ComponentList<TextLabel>::Add(this); }
void TextLabel::OnDisable() { ComponentList<TextLabel>::Remove(this); }
TextLabel::~TextLabel() { ComponentList<TextLabel>::Remove(this); }

void TextLabel::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("text", text);
    r("size", size);
    r("color", color);
    r("alignment", alignment);
    r("billboard", billboard);
    r("bold", bold);
    r("sortingOrder", sortingOrder);
}

}  // namespace burrow
