#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace burrow {

namespace {
constexpr float kWeld2 = ShapeBuilder::kWeld * ShapeBuilder::kWeld;

b2Vec2 ToB2(Vector2 v) { return b2Vec2(v.x, v.y); }

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of the ring p[0..n).
float TwiceArea(const b2Vec2* p, int n) {
    float sum = 0.0f;
    for (int i = 1; i + 1 < n; ++i) sum += b2Cross(p[i] - p[0], p[i + 1] - p[0]);
    return sum;
}

// Whether q lies inside or on the counter-clockwise triangle abc.
bool InTriangle(b2Vec2 a, b2Vec2 b, b2Vec2 c, b2Vec2 q) {
    return b2Cross(b - a, q - a) >= 0.0f && b2Cross(c - b, q - b) >= 0.0f && b2Cross(a - c, q - c) >= 0.0f;
}
}  // namespace

// Room for a dug field chunk's pieces from the start, so its first rebuilds in play allocate none.
ShapeBuilder::ShapeBuilder() {
    pts_.reserve(256);
    ring_.reserve(256);
    circles_.reserve(16);
    polygons_.reserve(1024);
}

void ShapeBuilder::Begin(const Affine2D& toBody) {
    xf_ = toBody;
    circles_.clear();
    polygons_.clear();
    skipped_ = 0;
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
    b2Vec2 c = ToB2(xf_.Apply(center));
    float r = radius * xf_.MaxScale();
    if (!Finite(c) || !std::isfinite(r) || r < 0.5f * b2_linearSlop) {
        ++skipped_;
        return;
    }
    b2CircleShape s;
    s.m_p = c;
    s.m_radius = r;
    circles_.push_back(s);
}

void ShapeBuilder::AddPath(const Vector2* points, int count, Vector2 offset, float skin) {
    if (!points || count < 3) {
        ++skipped_;
        return;
    }
    pts_.resize(static_cast<size_t>(count));
    int n = 0;
    for (int i = 0; i < count; ++i) {
        b2Vec2 p = ToB2(xf_.Apply(points[i] + offset));
        if (!Finite(p)) {
            ++skipped_;
            return;
        }
        if (n > 0 && b2DistanceSquared(p, pts_[static_cast<size_t>(n - 1)]) < kWeld2) continue;
        pts_[static_cast<size_t>(n++)] = p;
    }
    // Drop duplicates, collinear vertices and spikes until none is left; each removal can make
    // the neighbours degenerate in turn.
    b2Vec2* p = pts_.data();
    for (bool changed = true; changed && n >= 3;) {
        changed = false;
        for (int i = 0; i < n && n >= 3;) {
            b2Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
            b2Vec2 chord = next - prev;
            float len2 = chord.LengthSquared();
            float cross = b2Cross(cur - prev, chord);
            bool drop = b2DistanceSquared(cur, next) < kWeld2 || len2 < kWeld2 ||
                        cross * cross < kMinHeight * kMinHeight * len2;
            if (drop) {
                std::copy(p + i + 1, p + n, p + i);
                --n;
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (n < 3) {
        ++skipped_;
        return;
    }
    float area2 = TwiceArea(p, n);
    if (std::abs(area2) < 2.0f * kMinArea) {
        ++skipped_;
        return;
    }
    if (area2 < 0.0f) std::reverse(p, p + n);

    bool convex = true;
    for (int i = 0; i < n && convex; ++i)
        convex = b2Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) > 0.0f;
    if (!convex) {
        EarClip(n, skin);
        return;
    }
    if (n <= b2_maxPolygonVertices) {
        if (!EmitConvex(p, n, skin)) ++skipped_;
        return;
    }
    // A long convex ring: a fan of convex pieces sharing vertex 0.
    b2Vec2 piece[b2_maxPolygonVertices];
    for (int start = 1; start + 1 < n; start += b2_maxPolygonVertices - 2) {
        int m = 1;
        piece[0] = p[0];
        for (int k = start; k < n && m < b2_maxPolygonVertices; ++k) piece[m++] = p[k];
        if (!EmitConvex(piece, m, skin)) ++skipped_;
    }
}

void ShapeBuilder::EarClip(int n, float skin) {
    const b2Vec2* p = pts_.data();
    ring_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring_[static_cast<size_t>(i)] = i;
    int m = n;
    int i = 0;
    int sinceLastEar = 0;
    while (m > 3) {
        if (sinceLastEar > m) {
            // No ear in a whole lap: the ring crosses itself. Keep what was cut so far.
            ++skipped_;
            return;
        }
        int ia = ring_[static_cast<size_t>((i + m - 1) % m)], ib = ring_[static_cast<size_t>(i)],
            ic = ring_[static_cast<size_t>((i + 1) % m)];
        b2Vec2 a = p[ia], b = p[ib], c = p[ic];
        bool ear = b2Cross(b - a, c - b) > 0.0f;
        for (int k = 0; ear && k < m; ++k) {
            int iq = ring_[static_cast<size_t>(k)];
            if (iq == ia || iq == ib || iq == ic) continue;
            b2Vec2 q = p[iq];
            // A ring touching itself repeats a point; that copy does not block the ear.
            if (b2DistanceSquared(q, a) < kWeld2 || b2DistanceSquared(q, b) < kWeld2 ||
                b2DistanceSquared(q, c) < kWeld2)
                continue;
            ear = !InTriangle(a, b, c, q);
        }
        if (!ear) {
            i = (i + 1) % m;
            ++sinceLastEar;
            continue;
        }
        b2Vec2 tri[3] = {a, b, c};
        if (!EmitConvex(tri, 3, skin)) ++skipped_;
        ring_.erase(ring_.begin() + i);
        --m;
        if (i >= m) i = 0;
        sinceLastEar = 0;
    }
    b2Vec2 tri[3] = {p[ring_[0]], p[ring_[1]], p[ring_[2]]};
    if (!EmitConvex(tri, 3, skin)) ++skipped_;
}

bool ShapeBuilder::EmitConvex(const b2Vec2* p, int n, float skin) {
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    // Every vertex must stand clear of every edge it is not on: this rules out welded points,
    // reflex or flat corners and slivers, all of which Box2D would assert on or mishandle.
    for (int i = 0; i < n; ++i) {
        b2Vec2 e = p[(i + 1) % n] - p[i];
        float len = e.Length();
        if (len < ShapeBuilder::kWeld) return false;
        for (int j = 0; j < n; ++j) {
            if (j == i || j == (i + 1) % n) continue;
            if (b2Cross(e, p[j] - p[i]) < kMinHeight * len) return false;
        }
    }
    // Area and centroid about the first vertex, as Box2D computes them.
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    for (int i = 1; i + 1 < n; ++i) {
        b2Vec2 e1 = p[i] - p[0], e2 = p[i + 1] - p[0];
        float tri = 0.5f * b2Cross(e1, e2);
        area += tri;
        c += (tri / 3.0f) * (e1 + e2);
    }
    if (!(area >= kMinArea)) return false;
    b2PolygonShape s;
    s.m_count = n;
    for (int i = 0; i < n; ++i) {
        s.m_vertices[i] = p[i];
        b2Vec2 e = p[(i + 1) % n] - p[i];
        b2Vec2 normal(e.y, -e.x);
        normal.Normalize();
        s.m_normals[i] = normal;
    }
    s.m_centroid = (1.0f / area) * c + p[0];
    s.m_radius = b2_polygonRadius + std::max(0.0f, skin);
    polygons_.push_back(s);
    return true;
}

}  // namespace burrow
