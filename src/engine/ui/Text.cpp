#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

#include "engine/render/Font.h"
#include "engine/ui/UIDrawList.h"

namespace burrow {

namespace {

// One laid-out line: bytes [begin, end) of the string, its width, and where the next line starts.
struct Line {
    size_t begin, end, next;
    float width;
};

// Finds the line starting at `begin`; with maxWidth > 0 it breaks at the last space that keeps
// the line inside, or before the first glyph that does not fit when there is no such space.
Line NextLine(const Font& f, const std::string& s, size_t begin, float k, float maxWidth) {
    Line line{begin, s.size(), s.size(), 0.0f};
    float width = 0.0f;
    uint32_t prev = 0;
    size_t lastSpace = std::string::npos;
    float widthAtSpace = 0.0f;
    for (size_t i = begin; i < s.size();) {
        size_t at = i;
        uint32_t cp = Font::DecodeUtf8(s, i);
        if (cp == '\n') {
            line.end = at;
            line.next = i;
            line.width = width;
            return line;
        }
        float step = (f.Find(cp)->advance + (prev ? f.Kerning(prev, cp) : 0.0f)) * k;
        if (maxWidth > 0.0f && width + step > maxWidth && at > begin && cp != ' ') {
            if (lastSpace != std::string::npos) {
                line.end = lastSpace;
                line.next = lastSpace + 1;
                line.width = widthAtSpace;
            } else {
                line.end = at;
                line.next = at;
                line.width = width;
            }
            return line;
        }
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        width += step;
        prev = cp;
    }
    line.width = width;
    return line;
}

// How many lines the text takes and the widest of them, laid out at scale k.
struct Block {
    int lines;
    float width;
};

Block Measure(const Font& f, const std::string& s, float k, float maxWidth) {
    Block b{0, 0.0f};
    for (size_t at = 0;;) {
        Line l = NextLine(f, s, at, k, maxWidth);
        ++b.lines;
        if (l.width > b.width) b.width = l.width;
        if (l.end == s.size()) break;
        at = l.next;
    }
    return b;
}

}  // namespace

Font* Text::font() const { return Font::Get(bold); }

int Text::FormatNumber(double value, int decimals, char* buffer, int size) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    double scale = std::pow(10.0, decimals);
    double mag = std::round(std::fabs(value) * scale);  // halves away from zero
    long long whole = static_cast<long long>(mag / scale);
    long long frac = static_cast<long long>(mag - static_cast<double>(whole) * scale);
    const char* sign = (value < 0.0 && mag > 0.0) ? "-" : "";
    int n = decimals == 0 ? std::snprintf(buffer, static_cast<size_t>(size), "%s%lld", sign, whole)
                          : std::snprintf(buffer, static_cast<size_t>(size), "%s%lld.%0*lld", sign, whole,
                                          decimals, frac);
    return n < size ? n : size - 1;
}

void Text::SetNumber(int value) {
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%d", value);
    text.assign(buf, static_cast<size_t>(n));
}

void Text::SetNumber(double value, int decimals) {
    char buf[40];
    int n = FormatNumber(value, decimals, buf, sizeof buf);
    text.assign(buf, static_cast<size_t>(n));
}

Vector2 Text::PreferredSize() const {
    const Font* f = font();
    if (!f) return Vector2(0.0f);
    Vector2 m = f->Measure(text, fontSize);
    return Vector2(m.x, m.y * lineSpacing);
}

float Text::DrawnFontSize(Vector2 rectSize) const {
    const Font* f = font();
    if (!shrinkToFit || text.empty() || !f || fontSize <= 0.0f) return fontSize;
    const float k = fontSize / f->baseSize;
    const Block b = Measure(*f, text, k, wrap ? rectSize.x : 0.0f);
    const float height = static_cast<float>(b.lines) * f->lineHeight * k * lineSpacing;
    float scale = 1.0f;
    // A hair under the rect: wrapped text laid out again at the smaller size then breaks no line
    // that it did not break before, so it takes no more lines and still fits.
    if (b.width > rectSize.x) scale = b.width > 0.0f ? rectSize.x / b.width * 0.9999f : 1.0f;
    if (height > rectSize.y && height > 0.0f && rectSize.y / height < scale) scale = rectSize.y / height;
    return fontSize * (scale > 0.0f ? scale : 0.0f);
}

void Text::Populate(UIDrawList& out, const UILayout& layout, float alpha) {
    if (text.empty()) return;
    Font* f = font();
    if (!f) return;
    const Texture* tex = f->atlas();
    if (!tex) return;
    const Rect& r = layout.rect;
    float k = DrawnFontSize(Vector2(r.width, r.height)) / f->baseSize;
    if (k <= 0.0f) return;
    float lineH = f->lineHeight * k * lineSpacing;
    float maxWidth = wrap ? r.width : 0.0f;

    // A line that reaches the end of the string is the last; one ended by '\n' is followed by another.
    int lines = Measure(*f, text, k, maxWidth).lines;

    int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
    float total = static_cast<float>(lines) * lineH;
    // Canvas space has y up: the first line's top.
    float top = row == 0 ? r.yMax() : row == 1 ? r.yMax() - (r.height - total) * 0.5f : r.yMin() + total;
    Color c = VertexColor(alpha);

    size_t at = 0;
    for (int li = 0; li < lines; ++li) {
        Line l = NextLine(*f, text, at, k, maxWidth);
        float x = col == 0 ? r.xMin() : col == 1 ? r.xMin() + (r.width - l.width) * 0.5f : r.xMax() - l.width;
        float baseline = top - static_cast<float>(li) * lineH -
                         (lineH - (f->ascent - f->descent) * k) * 0.5f - f->ascent * k;
        uint32_t prev = 0;
        for (size_t i = l.begin; i < l.end;) {
            uint32_t cp = Font::DecodeUtf8(text, i);
            const Font::Glyph* g = f->Find(cp);
            if (prev) x += f->Kerning(prev, cp) * k;
            prev = cp;
            if (g->size.x > 0.0f && g->size.y > 0.0f) {
                float x0 = x + g->offset.x * k, x1 = x0 + g->size.x * k;
                float y0 = baseline - g->offset.y * k, y1 = y0 - g->size.y * k;  // top, bottom (y up)
                const Vector2 p[4] = {layout.ToScreen({x0, y0}), layout.ToScreen({x1, y0}),
                                      layout.ToScreen({x1, y1}), layout.ToScreen({x0, y1})};
                const Vector2 uv[4] = {g->uv0, {g->uv1.x, g->uv0.y}, g->uv1, {g->uv0.x, g->uv1.y}};
                out.Quad(tex, p, uv, c);
            }
            x += g->advance * k;
        }
        at = l.next;
    }
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("text", text);
    r("bold", bold);
    r("fontSize", fontSize);
    r("alignment", alignment);
    r("wrap", wrap);
    r("lineSpacing", lineSpacing);
    r("shrinkToFit", shrinkToFit);
}

}  // namespace burrow
