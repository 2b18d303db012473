/*
 * Stores point paths and passes the live ones to the ShapeBuilder. paths_ may be longer than
 * pathCount_; the extra entries are spare storage, so loops over live paths must stop at
 * pathCount_. The setters mark the shapes dirty only when a value really changes, so setting an
 * identical path again asks for no rebuild. SetPathCount has to raise the count before SetPath can
 * fill the new indices.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ShapeBuilder.h"

namespace burrow {

void PolygonCollider2D::ReservePaths(int paths, int points) {
    if (paths <= 0) return;
    if (static_cast<size_t>(paths) > paths_.size()) paths_.resize(static_cast<size_t>(paths));
    // Reserves in spare entries too; pathCount_ does not change here.
    for (std::vector<Vector2>& path : paths_) path.reserve(static_cast<size_t>(std::max(points, 0)));
    ReserveShapes(paths);
}

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) count = 0;
    // Beyond the storage: half as much again, so a growing field reallocates the list rarely.
    if (static_cast<size_t>(count) > paths_.size())
        paths_.resize(static_cast<size_t>(count) + static_cast<size_t>(count) / 2);
    // Spare entries can still hold old points: going from 5 paths to 3 and back to 5 must give
    // empty paths 3 and 4.
    for (int i = pathCount_; i < count; ++i) paths_[static_cast<size_t>(i)].clear();
    if (count == pathCount_) return;
    pathCount_ = count;
    MarkShapesDirty();
}

void PolygonCollider2D::SetPath(int index, const Vector2* points, int count) {
    if (index < 0 || index >= pathCount_) {
        Debug::LogError("PolygonCollider2D on \"" + gameObject->name + "\": SetPath(" + std::to_string(index) +
                        ") outside the " + std::to_string(pathCount_) + " paths; ignored");
        return;
    }
    std::vector<Vector2>& path = paths_[static_cast<size_t>(index)];
    if (points && count > 0) {
        if (path.size() == static_cast<size_t>(count) && std::equal(path.begin(), path.end(), points)) return;
        path.assign(points, points + count);
    } else {
        if (path.empty()) return;
        path.clear();
    }
    MarkShapesDirty();
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
    SetPath(index, points.data(), static_cast<int>(points.size()));
}

// The reference points into paths_, so growing the path list can invalidate it.
const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> empty;
    return index >= 0 && index < pathCount_ ? paths_[static_cast<size_t>(index)] : empty;
}

void PolygonCollider2D::SetTileSize(float size) {
    // The negated test catches NaN as well, which would otherwise never equal tileSize_ and would
    // mark the shapes dirty on every call.
    if (!(size > 0.0f) || !std::isfinite(size)) size = 0.0f;
    if (size == tileSize_) return;
    tileSize_ = size;
    MarkShapesDirty();
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& out) const {
    for (int i = 0; i < pathCount_; ++i) {
        const std::vector<Vector2>& path = paths_[static_cast<size_t>(i)];
        out.AddPath(path.data(), static_cast<int>(path.size()), offset());
    }
}

void PolygonCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    // Reading goes through a local so that SetTileSize can validate the value and mark the shapes
    // dirty.
    float tile = tileSize_;
    r("tileSize", tile);
    if (r.mode == Reflector::Mode::Read) SetTileSize(tile);
    if (r.mode == Reflector::Mode::Read) {
        std::vector<std::vector<Vector2>> paths;
        r("paths", paths);
        if (paths.empty()) return;  // not authored: keep what is there
        paths_ = std::move(paths);
        pathCount_ = static_cast<int>(paths_.size());
        MarkShapesDirty();
    } else {
        // Copies just the live paths, keeping spare entries out of the written data.
        std::vector<std::vector<Vector2>> paths(paths_.begin(), paths_.begin() + pathCount_);
        r("paths", paths);
    }
}

}  // namespace burrow
