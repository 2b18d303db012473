// One chunk of the diggable field: its remaining material as integer polygons in clip units (the
// chunk frame's local (x, z), 100000 units per world unit), cut by Boolean difference, and rebuilt
// after each change into a flat mesh, an extruded slab and one 2D collider path per triangle.
//
// Decisions:
// - Stroke and disc cuts only raise `generateMesh`; the rebuild runs from Update at most once per
//   0.02 s of accumulated frame time, so a burst of cuts costs one rebuild. Under a manager one
//   chunk rebuilds per frame; a second one waiting takes the next frame.
// - Authored outline cuts rebuild at once (they run at level build).
// - A piece with holes or notches is triangulated with its axis-parallel runs (the chunk's border)
//   split into steps of at most 2 m: the triangles, and so the collider's pieces, stay short.
// - A polygon the triangulator refuses ends the rebuild in progress: mesh and collider keep what
//   they had, and the next cut rebuilds from the polygons as they then are.
// - A chunk whose whole box lies inside an authored outline is removed for the level: renderer and
//   collider off, and the manager leaves it out of every further cut. The next level build brings
//   it back in place (the object is kept, so the column keeps its slots).
#pragma once

#include <cstdint>
#include <memory>
#include <polyclipping/clipper.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/geometry/Extrusion.h"
#include "engine/geometry/Triangulator.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace burrow {

class Mesh;
class MeshFilter;
class MeshRenderer;
class ObjectTheme;
class PolygonCollider2D;

class GrassField : public Component {
public:
    static constexpr float k_precision = 100000.0f;  // clip units per world unit

    PolygonCollider2D* polygonCollider2D = nullptr;  // paths in the owner's local plane
    ObjectTheme* objectTheme = nullptr;              // optional; applied at every reinitialisation
    float Width = 20;          // extent along field z (world y); also the column spacing
    float Height = 10;         // extent along field x (world x)
    float m_circleRadius = 1;  // disc of a one-sample stroke step
    Transform* to = nullptr;   // placement of the slab's far face
    int m_circleVerticesCount = 30;

    std::shared_ptr<Mesh> m_mesh;
    bool generateMesh = false;
    ClipperLib::Paths m_polys;        // every contour of the last clip, outer and holes
    ClipperLib::PolyTree m_polyTree;  // the same material with its nesting
    MeshRenderer* meshRenderer = nullptr;
    float time = 0;         // seconds towards the next throttled rebuild
    ClipperLib::Path poly;  // clip path of the cut in progress
    ClipperLib::Clipper clipper{ClipperLib::ioReverseSolution};
    ClipperLib::Paths spareContours_;  // paths ClipStep no longer needs, kept for later cuts
    MeshFilter* meshFilter = nullptr;
    float delta = 0;  // angle step of the last disc (radians)
    Vector3 deformePoint{0, 0, 0};
    Vector3 lastDeformePoint{0, 0, 0};
    std::vector<Vector3> deformerPoints;

    // Rebuild state and scratch, reused from one rebuild to the next.
    std::vector<MeshEdge> precomputedEdges;
    std::vector<TriTriangle> triangles;
    std::vector<Vector3> vertices;
    std::vector<int> triIndices;
    std::vector<Vector2> uvs;
    std::vector<int> FlatTriangles;
    std::vector<Vector3> FlatVertices;
    std::vector<std::pair<int, int>> keyCollections;
    std::vector<Vector2> colliderPath;  // every collider path of the last rebuild, end to end
    int pathCount = 0;

    // Removed by an authored outline covering the whole chunk; cleared by InitMeshNow.
    bool removed = false;

    // Every rebuild started by any chunk (initial, throttled or after an outline), for the
    // runner's frame statistics.
    static int64_t rebuildCount;

    void Awake() override;
    void Update() override;
    void Reflect(Reflector& r) override;

    // Level build: full rectangle, fresh mesh, renderer and collider back on, theme applied.
    void InitMeshNow();
    // Full rectangle, rebuilt at once.
    void InitMesh();
    void setInit(Vector3 _deformePoint);
    void setClear() {}

    bool isInside(Vector3 point, float radius) const;
    bool isInside(const std::vector<Vector3>& point, float radius) const;
    bool isInside(const Bounds& bounds);
    // Whether the chunk's box lies wholly within `bounds` in x and y (the outline covers it).
    bool isFullInside(const Bounds& bounds);

    // One stroke step: a disc around a single sample, or the polygon through the cap points.
    void DeformUpdate(const std::vector<Vector3>& centers, const std::vector<Transform*>& point);
    // A disc of any radius around `point`, where it concerns this chunk.
    void DeformUpdate(Vector3 point, float radius);
    void RemoveCircle(const std::vector<Vector3>& center, float radius, int count);
    void RemoveCircle(const std::vector<Vector3>& center, const std::vector<Vector3>& points, float radius,
                      int count);
    // Cuts an authored outline (world points; `center` its world box) and rebuilds at once.
    bool RemovePoint(const std::vector<Vector3>& points, const Bounds& center);

    static ClipperLib::IntPoint Convert(float x, float y);

    // The rebuild stages.
    std::vector<TriTriangle>& GenerateTriangles();
    // Throttled rebuild: triangulation, flat mesh and slab. False when nothing was rebuilt.
    bool UpdateMesh();
    void GetMeshPolygon2D();

    // The chunk's field coordinates (local x, z) of a world point.
    Vector2 FieldPoint(Vector3 world) const;

protected:
    virtual void GenerateMesh(const std::vector<TriTriangle>& tris);

private:
    enum class Edges { Precompute, Compute };
    // Stages 1 and 2; false (mesh and collider untouched) when the triangulator refuses a contour.
    bool TriangulateAndFlatten();
    void Extrude(Edges edges);
    void ClipStep();
    bool CutMissesMaterial() const;
    void AppendField(Vector3 world, const Matrix4x4& toLocal);
    void FreshMesh();
    void Reserve();
    void CheckColliderPlacement();

    Triangulator triangulator_;
    std::vector<TriPolygon> nodePolys_;   // one per outer contour, in tree order
    std::vector<TriPolygon> spareHoles_;  // holes nodePolys_ no longer needs, with their storage
    std::vector<Vector3> capPositions_;
    struct EdgeRecord {
        uint64_t key;
        int order;  // position in triangle order
        int a, b;
    };
    std::vector<EdgeRecord> edgeRecords_;
    std::vector<int> survivor_;     // by triangle-order position: the surviving record, or -1
    std::vector<int> lookup_;       // from-vertex -> to-vertex, -1 when none
    std::vector<size_t> pathEnds_;  // where each collider path ends in colliderPath
    bool colliderChecked_ = false;
};

}  // namespace burrow
