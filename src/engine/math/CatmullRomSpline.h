// A uniform Catmull-Rom spline through control points, for paths that must hit every point.
// Position t in [0, 1] covers the whole spline, each segment an equal share of t.
#pragma once

#include <vector>

#include "engine/math/Types.h"

namespace burrow {

class CatmullRomSpline {
public:
    std::vector<Vector3> points;
    // A closed spline also joins the last point back to the first.
    bool closed = false;

    // Open: points.size() - 1 segments (ends use the end point twice); closed: points.size().
    int SegmentCount() const;

    // Point at t. Open splines clamp t to [0, 1] (t = 1 is the last point); closed splines wrap it.
    // No points: origin; one point: that point.
    Vector3 GetPoint(float t) const;
    // dP/dt at t (not normalised: its length is the speed along the whole spline per unit t).
    Vector3 GetTangent(float t) const;

private:
    // Picks the segment for t and returns its four points and the local parameter u in [0, 1].
    void Segment(float t, Vector3 p[4], float& u) const;
};

}  // namespace burrow
