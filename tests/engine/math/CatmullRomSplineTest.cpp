/*
 * Samples a CatmullRomSpline over t from 0 to 1 and compares its points and tangents with control
 * points, hand-worked values and finite differences. Several cases share the five-point path from
 * Zigzag, open or closed, and ExpectNear reduces each comparison to one distance. Every segment
 * gets an equal share of t, so closing the path, which adds a segment, moves the t of each point
 * after the first.
 */
#include <gtest/gtest.h>

#include "engine/math/CatmullRomSpline.h"

namespace burrow {
namespace {

void ExpectNear(Vector3 got, Vector3 want, float tol, const char* what, float t) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, tol)
        << what << " at t=" << t << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
}

CatmullRomSpline Zigzag(bool closed) {
    CatmullRomSpline s;
    s.points = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, -1, 0}, {2, -2, -1}};
    s.closed = closed;
    return s;
}

TEST(CatmullRomSpline, PassesThroughEveryControlPoint) {
    for (bool closed : {false, true}) {
        const CatmullRomSpline s = Zigzag(closed);
        const int segments = s.SegmentCount();
        EXPECT_EQ(segments, closed ? 5 : 4);
        for (int i = 0; i < int(s.points.size()); ++i) {
            // Point i sits at i / segments: point 4 is at t = 1 when open, but at 0.8 when closed,
            // where a fifth segment leads back to point 0.
            const float t = float(i) / float(segments);
            ExpectNear(s.GetPoint(t), s.points[size_t(i)], 1e-5f, closed ? "closed" : "open", t);
        }
    }
}

TEST(CatmullRomSpline, EndsClampWhenOpenAndWrapWhenClosed) {
    const CatmullRomSpline open = Zigzag(false);
    ExpectNear(open.GetPoint(1.0f), open.points.back(), 1e-6f, "open end", 1.0f);
    ExpectNear(open.GetPoint(1.7f), open.points.back(), 1e-6f, "past open end", 1.7f);
    ExpectNear(open.GetPoint(-0.3f), open.points.front(), 1e-6f, "before open start", -0.3f);

    const CatmullRomSpline loop = Zigzag(true);
    ExpectNear(loop.GetPoint(0.9999f), loop.points.front(), 1e-2f, "closed end", 0.9999f);
    ExpectNear(loop.GetPoint(1.25f), loop.GetPoint(0.25f), 1e-5f, "wrapped", 1.25f);
    ExpectNear(loop.GetPoint(-0.25f), loop.GetPoint(0.75f), 1e-5f, "wrapped", -0.25f);
}

TEST(CatmullRomSpline, ReferenceMidpoints) {
    // Interior segment 1..2: 0.5 * (2p1 + (p2-p0)/2 + (2p0-5p1+4p2-p3)/4 + (-p0+3p1-3p2+p3)/8).
    const CatmullRomSpline s = Zigzag(false);
    // 0.375 * 4 = 1.5, half way through segment 1. At the half the formula reduces to (-p0 + 9p1 +
    // 9p2 - p3) / 16, so x is (9 + 27 - 4) / 16 = 2.
    ExpectNear(s.GetPoint(0.375f), Vector3(2.0f, 1.75f, 0.5625f), 1e-5f, "segment 1", 0.375f);
    // First segment of an open spline uses p0 twice.
    ExpectNear(s.GetPoint(0.125f), Vector3(0.375f, 1.0625f, -0.0625f), 1e-5f, "segment 0", 0.125f);
}

TEST(CatmullRomSpline, EvenlySpacedCollinearPointsGiveUniformMotion) {
    CatmullRomSpline s;
    s.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The interior segments are exactly linear.
    for (float t = 0.25f; t <= 0.75f; t += 0.03125f)
        ExpectNear(s.GetPoint(t), Vector3(4.0f * t, 0, 0), 1e-5f, "line", t);
    // One unit of t covers four segments of length 1, hence a tangent of 4: it is the derivative
    // by t, not by the position within a segment.
    ExpectNear(s.GetTangent(0.5f), Vector3(4, 0, 0), 1e-4f, "tangent", 0.5f);
}

TEST(CatmullRomSpline, TangentIsTheDerivativeAndContinuous) {
    for (bool closed : {false, true}) {
        const CatmullRomSpline s = Zigzag(closed);
        const float h = 1e-3f;
        for (float t = 0.05f; t < 0.95f; t += 0.1f) {
            const Vector3 fd = (s.GetPoint(t + h) - s.GetPoint(t - h)) / (2.0f * h);
            ExpectNear(s.GetTangent(t), fd, 2e-2f, "tangent", t);
        }
        // Continuous across a joint between segments.
        const float joint = 2.0f / float(s.SegmentCount());
        ExpectNear(s.GetTangent(joint - 1e-5f), s.GetTangent(joint + 1e-5f), 1e-2f, "joint", joint);
    }
}

TEST(CatmullRomSpline, DegenerateInputs) {
    CatmullRomSpline s;
    ExpectNear(s.GetPoint(0.5f), Vector3(0), 0, "empty", 0.5f);
    s.points = {{1, 2, 3}};
    ExpectNear(s.GetPoint(0.5f), Vector3(1, 2, 3), 0, "single", 0.5f);
    ExpectNear(s.GetTangent(0.5f), Vector3(0), 0, "single tangent", 0.5f);
    s.points.push_back({3, 2, 3});
    // With no outer neighbours each end point is used twice, so the midpoint formula gives (8p0 +
    // 8p1) / 16, the plain average.
    ExpectNear(s.GetPoint(0.5f), Vector3(2, 2, 3), 1e-6f, "two points", 0.5f);
}

}  // namespace
}  // namespace burrow
