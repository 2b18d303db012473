/*
 * Makes the field's components known to the type registry and reports the material left in each
 * chunk. DumpField takes the chunks from the manager if there is one, otherwise from the current
 * world, and turns their integer contours back into world coordinates for the trace.
 */
#include "field/FieldModule.h"

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "field/Brush.h"
#include "field/BrushHandler.h"
#include "field/CircleCut.h"
#include "field/CutGrassPoints.h"
#include "field/DiggingSystem.h"
#include "field/GrassField.h"
#include "field/GrassFieldManager.h"
#include "field/GrassUtility.h"
#include "field/PointCutReRange.h"

namespace burrow {

void RegisterFieldComponents() {
    TypeRegistry::Register<GrassFieldManager>("GrassFieldManager", -800);
    TypeRegistry::Register<GrassField>("GrassField", -700);
    TypeRegistry::Register<DiggingSystem>("DiggingSystem", -600);
    TypeRegistry::Register<GrassUtility>("GrassUtility", 200);
    TypeRegistry::Register<CircleCut>("CircleCut", 200);
    TypeRegistry::Register<CutGrassPoints>("CutGrassPoints", 200);
    TypeRegistry::Register<PointCutReRange>("PointCutReRange", 200);
    TypeRegistry::Register<BrushHandler>("BrushHandler", 200);
    TypeRegistry::Register<Brush>("Brush", 200);
}

void DumpField(TraceFields& out) {
    std::vector<GrassField*> chunks;
    if (GrassFieldManager::Instance) {
        // Runs first because the next line copies the list, and a later change to it would not be
        // reported.
        GrassFieldManager::Instance->InitiateComponents();
        chunks = GrassFieldManager::Instance->grassFields;
    } else if (World* w = World::current()) {
        chunks = w->FindObjectsOfType<GrassField>();
    }
    TraceFields list = TraceFields::array();
    for (GrassField* g : chunks) {
        TraceFields paths = TraceFields::array();
        // RemovePoint flags a fully covered chunk and returns before clipping, so m_polys still
        // holds its old contours; without this test they would be reported as remaining material.
        if (!g->removed) {
            const Matrix4x4& toWorld = g->transform->localToWorldMatrix();
            for (const ClipperLib::Path& contour : g->m_polys) {
                TraceFields path = TraceFields::array();
                for (const ClipperLib::IntPoint& p : contour) {
                    // Clip X and Y stand for the chunk's local x and z, scaled by k_precision,
                    // which is why Y goes into the third component and the height is 0.
                    const Vector3 field(
                        static_cast<float>(static_cast<double>(p.X) / GrassField::k_precision), 0.0f,
                        static_cast<float>(static_cast<double>(p.Y) / GrassField::k_precision));
                    // Undoes the world-to-local step that a cut's points went through in
                    // AppendField.
                    const Vector4 w = toWorld * Vector4(field, 1.0f);
                    path.push_back(TraceFields::array({w.x, w.y}));
                }
                paths.push_back(std::move(path));
            }
        }
        TraceFields chunk = TraceFields::object();
        chunk["paths"] = std::move(paths);
        // A removed chunk is added as well, with empty paths, so entries match the chunks in
        // number and order.
        list.push_back(std::move(chunk));
    }
    out["chunks"] = std::move(list);
}

}  // namespace burrow
