// An authored outline pre-dug into the field: a spline through control points in this object's
// local space, sampled at `resulution` points (t = 0 up to, not including, 1) and cut as a polygon.
#pragma once

#include <vector>

#include "engine/math/CatmullRomSpline.h"
#include "field/GrassUtility.h"

namespace burrow {

class GrassFieldManager;

class CutGrassPoints : public GrassUtility {
public:
    int resulution = 40;  // outline points sampled from the spline
    // The outline; authored as "splinePoints" (local space) and "splineClosed" (default true).
    CatmullRomSpline spline;
    GrassFieldManager* grassField = nullptr;  // the manager of the last cut
    std::vector<Vector3> points;              // the sampled outline, world space

    CutGrassPoints() { spline.closed = true; }

    void OnGrassManagerInitiated() override { DoCut(); }
    void Start() override { DoCut(); }
    void DoCut();
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
