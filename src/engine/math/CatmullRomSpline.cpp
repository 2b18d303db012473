/*
 * Computes points and derivatives on a uniform Catmull-Rom spline. GetPoint and GetTangent both
 * have Segment turn t into four neighbouring points and a local u, then apply the cubic or its
 * derivative.
 */
#include "engine/math/CatmullRomSpline.h"

#include <cmath>

namespace burrow {

int CatmullRomSpline::SegmentCount() const {
    const int n = int(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// Needs at least two points; both callers return early for fewer.
void CatmullRomSpline::Segment(float t, Vector3 p[4], float& u) const {
    const int n = int(points.size());
    const int count = SegmentCount();
    if (closed) {
        t -= std::floor(t);
    } else {
        t = Mathf::Clamp01(t);
    }
    const float f = t * float(count);
    // Five open points make four segments: t = 0.625 gives f = 2.5, so i = 2, u = 0.5 and points 1
    // to 4.
    int i = int(std::floor(f));
    if (i >= count) i = count - 1;  // t = 1 on an open spline, or rounding right below 1
    if (i < 0) i = 0;
    u = f - float(i);
    for (int j = 0; j < 4; ++j) {
        int k = i - 1 + j;
        if (closed) {
            // In C++ -1 % n stays negative, hence the second step: with n = 4, -1 becomes 3.
            k = ((k % n) + n) % n;
        } else {
            k = Mathf::Clamp(k, 0, n - 1);
        }
        p[j] = points[size_t(k)];
    }
}

Vector3 CatmullRomSpline::GetPoint(float t) const {
    if (points.empty()) return Vector3(0.0f);
    if (points.size() == 1) return points[0];
    Vector3 p[4];
    float u;
    Segment(t, p, u);
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (2.0f * p[1] + (p[2] - p[0]) * u + (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]) * u2 +
                   (-p[0] + 3.0f * p[1] - 3.0f * p[2] + p[3]) * u3);
}

Vector3 CatmullRomSpline::GetTangent(float t) const {
    if (points.size() < 2) return Vector3(0.0f);
    Vector3 p[4];
    float u;
    Segment(t, p, u);
    const Vector3 du = 0.5f * ((p[2] - p[0]) + 2.0f * (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]) * u +
                               3.0f * (-p[0] + 3.0f * p[1] - 3.0f * p[2] + p[3]) * u * u);
    // Chain rule: u runs SegmentCount() times as fast as t.
    return du * float(SegmentCount());
}

}  // namespace burrow
