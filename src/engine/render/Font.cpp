/*
 * Reads a TrueType file, packs a fixed set of character ranges into one 8-bit coverage atlas with
 * stb_truetype, and answers glyph, kerning and text-size queries from the result. Load does the
 * heavy work up front; Measure then walks UTF-8 text through DecodeUtf8, Kerning and Find without
 * touching the GPU. Only atlas() needs a renderer, turning the kept coverage into a texture on
 * demand. Loaded fonts register in a shared list, so ReleaseTextures can reach them until their
 * destructor takes them out.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace burrow {

// The stb state of one face. info points into the bytes given to stbtt_InitFont, so Font's ttf_
// must stay alive and unmoved while kerning is looked up; scale turns font units into base-size
// pixels.
struct FontFace {
    stbtt_fontinfo info;
    float scale = 1.0f;
};

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kPadding = 2;  // keeps bilinear sampling of one glyph from bleeding into the next

// What the game's labels can show: ASCII, Latin-1, typographic punctuation, a few symbols.
struct CodeRange {
    uint32_t first, count;
};
// Printable ASCII must stay first: glyph index then equals code point minus 32, which the '?'
// lookup in Load relies on.
constexpr CodeRange kRanges[] = {
    {32, 95},     // printable ASCII
    {160, 96},    // Latin-1 supplement
    {0x2013, 2},  // en and em dash
    {0x2018, 7},  // curly quotes
    {0x2022, 1},  // bullet
    {0x2026, 1},  // ellipsis
    {0x20AC, 1},  // euro
    {0x2190, 4},  // arrows
    {0x21BB, 1},  // clockwise open circle arrow (restart)
    {0x2605, 2},  // stars
    {0x2699, 1},  // gear (settings)
    {0x2713, 1},  // check mark
};

// Never destroyed: the shared faces are statics that may outlive any other static at exit.
std::vector<Font*>& LiveFonts() {
    static auto* fonts = new std::vector<Font*>();
    return *fonts;
}

}  // namespace

// Needs i < s.size(). The lead byte gives the number of continuation bytes, and the mask drops its
// length bits: E2 80 93 has two extra bytes, keeps 2 from the lead, then grows to 0x80 and 0x2013,
// the en dash.
uint32_t Font::DecodeUtf8(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // Stops without consuming the bad byte, so a character that follows a truncated sequence
        // is still decoded by the next call.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& ttfPath, float baseSize) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        Debug::LogError("Font: cannot read \"" + ttfPath + "\"");
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->path_ = ttfPath;
    f->baseSize = baseSize;
    f->ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->face_ = std::make_unique<FontFace>();
    const unsigned char* data = f->ttf_.data();
    int offset = f->ttf_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&f->face_->info, data, offset)) {
        Debug::LogError("Font: \"" + ttfPath + "\" is not a TrueType font");
        return nullptr;
    }
    stbtt_fontinfo& info = f->face_->info;
    f->face_->scale = stbtt_ScaleForPixelHeight(&info, baseSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    f->ascent = asc * f->face_->scale;
    f->descent = desc * f->face_->scale;
    f->lineHeight = (asc - desc + gap) * f->face_->scale;

    // Pack every range, growing the atlas until it all fits.
    size_t total = 0;
    for (const CodeRange& r : kRanges) total += r.count;
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> ranges;
    size_t at = 0;
    for (const CodeRange& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = baseSize;
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        pr.chardata_for_range = packed.data() + at;
        ranges.push_back(pr);
        // glyphs_ is filled in the order of packed, so the same running sum serves as the range's
        // start there: the en dash range begins at 95 + 96 = 191.
        f->ranges_.push_back({r.first, r.count, at});
        at += r.count;
    }
    static const int sizes[][2] = {{512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};
    bool ok = false;
    for (const auto& sz : sizes) {
        f->atlasW_ = sz[0];
        f->atlasH_ = sz[1];
        // Each size starts from a cleared bitmap, since a failed attempt may have drawn some
        // glyphs.
        f->coverage_.assign(static_cast<size_t>(sz[0] * sz[1]), 0);
        stbtt_pack_context ctx;
        if (!stbtt_PackBegin(&ctx, f->coverage_.data(), sz[0], sz[1], 0, kPadding, nullptr)) break;
        stbtt_PackSetOversampling(&ctx, 1, 1);
        ok = stbtt_PackFontRanges(&ctx, data, offset, ranges.data(), static_cast<int>(ranges.size())) != 0;
        stbtt_PackEnd(&ctx);
        if (ok) break;
    }
    if (!ok) {
        Debug::LogError("Font: the glyphs of \"" + ttfPath + "\" do not fit an atlas");
        return nullptr;
    }

    const float iw = 1.0f / static_cast<float>(f->atlasW_), ih = 1.0f / static_cast<float>(f->atlasH_);
    f->glyphs_.reserve(total);
    for (const stbtt_packedchar& p : packed) {
        Glyph g;
        g.uv0 = Vector2(p.x0 * iw, p.y0 * ih);
        g.uv1 = Vector2(p.x1 * iw, p.y1 * ih);
        g.offset = Vector2(p.xoff, p.yoff);
        g.size = Vector2(p.xoff2 - p.xoff, p.yoff2 - p.yoff);
        g.advance = p.xadvance;
        f->glyphs_.push_back(g);
    }
    // Taken only once glyphs_ is full, because growing the vector would invalidate the pointer.
    // '?' is 63, so this is index 31.
    f->fallback_ = &f->glyphs_['?' - 32];

    // Cached so that measuring ordinary text needs no search of the font's kerning data. The pair
    // 'A', 'V' lands at 33 * 95 + 54 = 3189.
    f->asciiKerning_.resize(95 * 95);
    for (uint32_t a = 32; a < 127; ++a)
        for (uint32_t b = 32; b < 127; ++b)
            f->asciiKerning_[(a - 32) * 95 + (b - 32)] =
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b)) *
                f->face_->scale;

    LiveFonts().push_back(f.get());
    return f;
}

Font::~Font() { std::erase(LiveFonts(), this); }

Font* Font::Get(bool bold) {
    static std::unique_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    int k = bold ? 1 : 0;
    // A failed load is remembered too, so a missing font file is logged once and not reopened on
    // each call.
    if (!tried[k]) {
        tried[k] = true;
        fonts[k] = Load(bold ? kBoldPath : kRegularPath);
    }
    return fonts[k].get();
}

void Font::ReleaseTextures() {
    for (Font* f : LiveFonts()) {
        f->texture_ = nullptr;
        f->textureOwner_ = 0;
    }
}

const Font::Glyph* Font::Find(uint32_t cp) const {
    for (const Range& r : ranges_)
        if (cp >= r.first && cp < r.first + r.count) return &glyphs_[r.glyphStart + (cp - r.first)];
    return fallback_;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    if (a >= 32 && a < 127 && b >= 32 && b < 127) return asciiKerning_[(a - 32) * 95 + (b - 32)];
    return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(a), static_cast<int>(b)) *
           face_->scale;
}

// Sums at base size and scales once at the end. Clearing prev at a line break keeps kerning from
// reaching across lines; empty text still measures one line high, and a trailing newline adds
// another.
Vector2 Font::Measure(const std::string& utf8, float pixelSize) const {
    float k = pixelSize / baseSize;
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    uint32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            prev = 0;
            ++lines;
            continue;
        }
        if (prev) line += Kerning(prev, cp);
        line += Find(cp)->advance;
        prev = cp;
    }
    widest = std::max(widest, line);
    return Vector2(widest * k, static_cast<float>(lines) * lineHeight * k);
}

const Texture* Font::atlas() {
    Renderer* r = Renderer::Instance();
    if (!r) return nullptr;
    // Textures die with their renderer, so only the id of the one that made it is trusted.
    if (texture_ && textureOwner_ == r->id()) return texture_;
    // White texels with the coverage in alpha, so filtering at a glyph's edge fades its opacity
    // without darkening its colour.
    std::vector<uint8_t> rgba(coverage_.size() * 4);
    for (size_t i = 0; i < coverage_.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage_[i];
    }
    texture_ = Renderer::CreateTexture(atlasW_, atlasH_, rgba.data(), true);
    textureOwner_ = texture_ ? r->id() : 0;
    return texture_;
}

}  // namespace burrow
