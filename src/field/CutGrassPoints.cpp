/*
 * Samples the spline into a world-space outline and hands it, with a box around it, to the field
 * manager to cut.
 */
#include "field/CutGrassPoints.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/render/Bounds.h"
#include "field/GrassFieldManager.h"

namespace burrow {

void CutGrassPoints::Reflect(Reflector& r) {
    GrassUtility::Reflect(r);
    r("resulution", resulution, Range::NonNegative());
    r("splinePoints", spline.points, Range::World());
    r("splineClosed", spline.closed);
}

void CutGrassPoints::DoCut() {
    grassField = GrassFieldManager::Instance ? GrassFieldManager::Instance
                                             : gameObject->world()->FindObjectOfType<GrassFieldManager>();
    // DoCut runs from both Start and OnGrassManagerInitiated, so the outline is rebuilt, not
    // extended.
    points.clear();
    // The box starts as a unit cube at this object's position and only grows, so it covers that
    // spot even when the outline lies elsewhere.
    Bounds box = Bounds::FromCenterSize(transform->position(), Vector3(1, 1, 1));
    for (int i = 0; i < resulution; ++i) {
        // With 40 points t runs 0, 0.025 and so on to 0.975; on a closed spline t = 1 would repeat
        // the first point.
        const float t = static_cast<float>(i) / static_cast<float>(resulution);
        const Vector3 p = transform->TransformPoint(spline.GetPoint(t));
        points.push_back(p);
        box.Encapsulate(p);
    }
    if (grassField) grassField->RemovePoint(points, box);
}

}  // namespace burrow
