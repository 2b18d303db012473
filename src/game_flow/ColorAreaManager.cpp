/*
 * Copies the world positions of two areas' child points into the target materials on a timer of
 * about 0.2 s, so moved or hidden areas show up without any call from outside.
 */
#include "game_flow/ColorAreaManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace burrow {

void ColorAreaManager::Update() {
    time += Time::deltaTime;
    if (time > 0.2f) {
        time = 0.0f;
        Refresh();
    }
}

void ColorAreaManager::Collect(const Transform* spline, std::vector<Vector4>& out) {
    out.clear();
    bool active = spline->gameObject()->activeInHierarchy();
    for (const Transform* p : spline->children()) {
        Vector3 w = p->position();
        // A hidden area keeps its entry count but sends zeros: 4 children give 4 zero vectors,
        // which overwrite the outline sent before.
        out.push_back(active ? Vector4(w, 0.0f) : Vector4(0.0f));
    }
}

void ColorAreaManager::Refresh() {
    if (!areaColor1 || !areaColor2) return;
    Collect(areaColor1, polyPoints_1);
    Collect(areaColor2, polyPoints_2);
    for (const auto& m : targetedMaterials) {
        if (!m) continue;
        m->SetVectorArray("_polyPoints_1", polyPoints_1);
        m->SetVectorArray("_polyPoints_2", polyPoints_2);
    }
}

void ColorAreaManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("areaColor1", areaColor1);
    r("areaColor2", areaColor2);
    r("targetedMaterials", targetedMaterials);
}

}  // namespace burrow
