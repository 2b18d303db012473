// Font: a TrueType face rasterised once into a glyph atlas, shared by the interface overlay and
// world-space labels. Glyph metrics are in base-size pixels with y down from the baseline, so a
// caller scales them by pixelSize / baseSize. The atlas texture is made on first use through the
// active Renderer; without one (logic tests, tools) the metrics still work and atlas() is null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace burrow {

class Texture;

class Font {
public:
    struct Glyph {
        Vector2 uv0, uv1;  // atlas corners, top-left and bottom-right
        Vector2 offset;    // quad's top-left from the pen on the baseline (y down)
        Vector2 size;      // quad size
        float advance;     // pen advance
    };

    // The shared DejaVu Sans face, regular or bold; null (after logging why) when the font file
    // cannot be read.
    static Font* Get(bool bold);
    // Loads a face from a .ttf file; null with a logged error naming the file when it is missing
    // or not a font.
    static std::unique_ptr<Font> Load(const std::string& ttfPath, float baseSize = 64.0f);
    // Forgets every atlas texture so the next atlas() call makes a new one.
    static void ReleaseTextures();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph of a code point; code points outside the atlas give '?'.
    const Glyph* Find(uint32_t codepoint) const;
    // Extra advance between two code points (usually negative).
    float Kerning(uint32_t a, uint32_t b) const;
    // Width of the widest line and height of all lines ('\n' breaks) at `pixelSize`.
    Vector2 Measure(const std::string& utf8, float pixelSize) const;
    // The atlas, made through the active Renderer on first use (again for a new renderer); null
    // without a renderer.
    const Texture* atlas();

    float baseSize = 64.0f;
    float ascent = 0.0f;      // baseline to the top of the tallest glyphs, positive
    float descent = 0.0f;     // baseline to the bottom of the lowest glyphs, negative
    float lineHeight = 0.0f;  // baseline to baseline

    const std::string& path() const { return path_; }
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    // Coverage (0..255) of one atlas texel, for tests and tools.
    uint8_t CoverageAt(int x, int y) const { return coverage_[static_cast<size_t>(y * atlasW_ + x)]; }

    // Decodes one UTF-8 code point at `i` and moves `i` past it; malformed bytes give U+FFFD.
    static uint32_t DecodeUtf8(const std::string& s, size_t& i);

private:
    Font() = default;
    struct Range {
        uint32_t first;
        uint32_t count;
        size_t glyphStart;
    };

    std::string path_;
    std::vector<uint8_t> ttf_;
    std::unique_ptr<struct FontFace> face_;
    std::vector<Range> ranges_;
    std::vector<Glyph> glyphs_;
    std::vector<float> asciiKerning_;  // (a - 32) * 95 + (b - 32) for printable ASCII pairs
    std::vector<uint8_t> coverage_;
    int atlasW_ = 0, atlasH_ = 0;
    Texture* texture_ = nullptr;
    uint64_t textureOwner_ = 0;  // Renderer::id() of the renderer that made texture_
    const Glyph* fallback_ = nullptr;
};

}  // namespace burrow
