/*
 * Builds a convex outline of the rect, cuts it down to the filled part with half-planes and emits
 * the rest as triangle fans. Populate picks texture and colour, then passes polygons from Outline
 * through ClipHalfPlane to Emit. Shapes stay in canvas units until Emit maps them to the screen.
 * The fan relies on each polygon being convex, which cutting by a half-plane preserves.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawList.h"

namespace burrow {

namespace {

constexpr int kCornerSegments = 8;
// A rounded outline has 4 * 9 = 36 points. Each cut of a convex polygon adds at most one, and at
// most two cuts follow each other, so the 8 spare places suffice.
constexpr int kMaxPoints = 4 * (kCornerSegments + 1) + 8;

// A convex polygon in canvas units, counter-clockwise with y up; fixed storage, no allocation.
struct Poly {
    Vector2 p[kMaxPoints];
    int n = 0;
};

// Keeps the part where dot(normal, q) >= d (Sutherland-Hodgman against one half-plane).
void ClipHalfPlane(const Poly& in, Poly& out, Vector2 normal, float d) {
    // `in` and `out` must be different objects, because `out` is emptied before `in` is read.
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        Vector2 a = in.p[i], b = in.p[(i + 1) % in.n];
        float da = glm::dot(normal, a) - d, db = glm::dot(normal, b) - d;
        if (da >= 0.0f && out.n < kMaxPoints) out.p[out.n++] = a;
        // The edge crosses the line, so da and db differ in sign and the divisor can't be zero.
        // With da = 3 and db = -1 the new point lies 0.75 of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f) && out.n < kMaxPoints)
            out.p[out.n++] = a + (b - a) * (da / (da - db));
    }
}

void Outline(const Rect& r, float radius, Poly& out) {
    out.n = 0;
    // A 100 x 40 rect with radius 30 gets 20, which turns its short sides into half circles.
    float rad = std::min(radius, std::min(r.width, r.height) * 0.5f);
    if (rad <= 0.0f) {
        out.p[out.n++] = Vector2(r.xMin(), r.yMin());
        out.p[out.n++] = Vector2(r.xMax(), r.yMin());
        out.p[out.n++] = Vector2(r.xMax(), r.yMax());
        out.p[out.n++] = Vector2(r.xMin(), r.yMax());
        return;
    }
    // Corner centres counter-clockwise from bottom-right, each sweeping a quarter turn.
    const Vector2 centres[4] = {{r.xMax() - rad, r.yMin() + rad},
                                {r.xMax() - rad, r.yMax() - rad},
                                {r.xMin() + rad, r.yMax() - rad},
                                {r.xMin() + rad, r.yMin() + rad}};
    // The directions are the same for every rounded image: a frame of flying coins draws a hundred.
    static const auto directions = [] {
        std::array<Vector2, 4 * (kCornerSegments + 1)> d{};
        for (int c = 0; c < 4; ++c) {
            // Corner 0 runs from -90 to 0 degrees in steps of 11.25, both ends included; each next
            // corner starts 90 degrees further on.
            float start = -0.5f * Mathf::PI + static_cast<float>(c) * 0.5f * Mathf::PI;
            for (int s = 0; s <= kCornerSegments; ++s) {
                float a = start + 0.5f * Mathf::PI * static_cast<float>(s) / kCornerSegments;
                d[static_cast<size_t>(c * (kCornerSegments + 1) + s)] = Vector2(std::cos(a), std::sin(a));
            }
        }
        return d;
    }();
    // Straight edges need no points of their own: the last point of one corner joins the first of
    // the next.
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kCornerSegments; ++s)
            out.p[out.n++] = centres[c] + rad * directions[static_cast<size_t>(c * (kCornerSegments + 1) + s)];
}

// Emits a convex polygon as a fan, mapping positions to the screen and to texture space.
void Emit(UIDrawList& out, const Texture* tex, const Poly& poly, const UILayout& layout, const Rect& uvRect,
          Color color) {
    // A cut can leave nothing or a sliver without area, and then no primitive is begun.
    if (poly.n < 3) return;
    const Rect& r = layout.rect;
    uint16_t base = out.Begin(tex, poly.n);
    for (int i = 0; i < poly.n; ++i) {
        Vector2 q = poly.p[i];
        // Measured against the whole rect, not the polygon, so cutting never stretches the
        // texture. v is flipped: the top edge, yMax, gets 0 because uvRect starts at the top.
        float u = r.width != 0.0f ? (q.x - r.xMin()) / r.width : 0.0f;
        float v = r.height != 0.0f ? (r.yMax() - q.y) / r.height : 0.0f;
        out.Vertex(layout.ToScreen(q), Vector2(uvRect.x + u * uvRect.width, uvRect.y + v * uvRect.height),
                   color);
    }
    // All triangles share point 0, so n points give n - 2 triangles.
    for (int i = 1; i + 1 < poly.n; ++i)
        out.Triangle(base, static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + i + 1));
}

}  // namespace

void Image::Populate(UIDrawList& out, const UILayout& layout, float alpha) {
    const Rect& r = layout.rect;
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const Texture* tex = sprite;
    if (!tex) {
        Renderer* renderer = Renderer::Instance();
        tex = renderer ? renderer->WhiteTexture() : nullptr;
    }
    Color c = VertexColor(alpha);
    float fill = Mathf::Clamp01(fillAmount);
    // FillMethod::None ignores fillAmount, so only the other methods vanish at zero.
    if (fillMethod != FillMethod::None && fill <= 0.0f) return;

    Poly shape, clipped;
    Outline(r, cornerRadius, shape);
    bool fromEnd = fillOrigin == FillOrigin::Right;  // also Top
    switch (fillMethod) {
        case FillMethod::None:
            Emit(out, tex, shape, layout, uvRect, c);
            return;
        case FillMethod::Horizontal:
            // For x from 100 to 300 and a fill of 0.25, Right keeps x >= 250 and Left keeps x <=
            // 150. The latter is written as -x >= -150, since the clip keeps the side its normal
            // points to.
            if (fromEnd)
                ClipHalfPlane(shape, clipped, Vector2(1, 0), r.xMax() - r.width * fill);
            else
                ClipHalfPlane(shape, clipped, Vector2(-1, 0), -(r.xMin() + r.width * fill));
            Emit(out, tex, clipped, layout, uvRect, c);
            return;
        case FillMethod::Vertical:
            if (fromEnd)
                ClipHalfPlane(shape, clipped, Vector2(0, 1), r.yMax() - r.height * fill);
            else
                ClipHalfPlane(shape, clipped, Vector2(0, -1), -(r.yMin() + r.height * fill));
            Emit(out, tex, clipped, layout, uvRect, c);
            return;
        case FillMethod::Radial360: {
            // A full sweep needs no cutting and goes out as one fan instead of four wedges.
            if (fill >= 1.0f) {
                Emit(out, tex, shape, layout, uvRect, c);
                return;
            }
            // One convex wedge per quarter turn, each the polygon cut by the wedge's two rays.
            Vector2 centre = r.center();
            float sweep = fill * 2.0f * Mathf::PI;
            // Two half-planes can't describe a wedge wider than 180 degrees, hence the quarters. A
            // fill of 0.4 sweeps 144 degrees: wedges 0 to 90 and 90 to 144, then the third has a1
            // <= a0 and ends the loop.
            for (int q = 0; q < 4; ++q) {
                float a0 = static_cast<float>(q) * 0.5f * Mathf::PI;
                float a1 = std::min(sweep, a0 + 0.5f * Mathf::PI);
                if (a1 <= a0) break;
                // Directions measured from twelve o'clock, clockwise on screen (y up here).
                Vector2 d0(std::sin(a0), std::cos(a0)), d1(std::sin(a1), std::cos(a1));
                // n0 points clockwise from the first ray and n1 counter-clockwise from the second,
                // so the two cuts keep what lies between them. For the first full quarter they are
                // (1, 0) and (0, 1), the top-right part.
                Vector2 n0(d0.y, -d0.x), n1(-d1.y, d1.x);
                Poly half;
                ClipHalfPlane(shape, half, n0, glm::dot(n0, centre));
                ClipHalfPlane(half, clipped, n1, glm::dot(n1, centre));
                Emit(out, tex, clipped, layout, uvRect, c);
            }
            return;
        }
    }
}

// sprite is not registered here, only the values that shape and fill the image.
void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("uvRect", uvRect);
    r("cornerRadius", cornerRadius);
    r("fillMethod", fillMethod);
    r("fillOrigin", fillOrigin);
    r("fillAmount", fillAmount);
}

}  // namespace burrow
