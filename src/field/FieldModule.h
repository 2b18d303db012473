// The field folder's components, registered by name for templates, and the runner's view of the
// field's remaining material.
#pragma once

#include "engine/core/Trace.h"

namespace burrow {

// GrassFieldManager, GrassField, DiggingSystem, GrassUtility, CircleCut, CutGrassPoints,
// PointCutReRange, BrushHandler, Brush.
void RegisterFieldComponents();

// out["chunks"] = one {"paths": [[[x, y], ...], ...]} per chunk of the field manager's column (or
// of the scene without a manager), every contour left, outer and holes, in world units. A chunk
// removed by an authored outline has no paths.
void DumpField(TraceFields& out);

}  // namespace burrow
