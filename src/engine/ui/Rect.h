// An axis-aligned rectangle: x, y of its minimum corner, width and height.
#pragma once

#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace burrow {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(Vector2 a, Vector2 b) {
        Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return Vector2(x, y); }
    Vector2 max() const { return Vector2(x + width, y + height); }
    Vector2 size() const { return Vector2(width, height); }
    Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
    // Edges included on the minimum side only, so two touching rectangles never both claim a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect& o) const = default;
};

// Authored as [x, y, width, height].
template <>
struct FieldCodec<Rect> {
    static void Read(const Json& j, Rect& v, const ReadContext& c) {
        float f[4];
        ReadFloats<4>(j, f, c, 4);
        v = Rect(f[0], f[1], f[2], f[3]);
    }
    static void Write(const Rect& v, Json& j) { j = Json::array({v.x, v.y, v.width, v.height}); }
};

}  // namespace burrow
