#include "field/GrassField.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/geometry/Headroom.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "field/DiggingSystem.h"
#include "field/GrassFieldManager.h"
#include "game_flow/ObjectTheme.h"

namespace burrow {

int64_t GrassField::rebuildCount = 0;

namespace {

// Beyond this a clip coordinate would overflow the integer cast (and Clipper's range); only a
// point absurdly far from the field gets here.
constexpr double kClipLimit = 1e15;

// Axis-parallel runs (the chunk's border) of a piece with holes or notches are split into steps of
// at most this many clip units before triangulation. A fan of slivers from a far corner would
// have broad-phase boxes spanning the channels, and every guy passing through such a box costs a
// contact (and a time-of-impact test) each step; short steps keep the triangles near their edges,
// and a cut changes only the triangles near it. A convex piece (the fresh chunk, a band) gains
// nothing from it: its triangles' boxes stay within its own.
constexpr ClipperLib::cInt kBorderStep = 200000;  // 2 m
constexpr ClipperLib::cInt kMaxBorderSteps = 64;

constexpr int kReservedTriangles = 512;

bool Convex(const ClipperLib::Path& ring) {
    const size_t n = ring.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const ClipperLib::IntPoint& a = ring[i];
        const ClipperLib::IntPoint& b = ring[(i + 1) % n];
        const ClipperLib::IntPoint& c = ring[(i + 2) % n];
        const __int128 cross =
            static_cast<__int128>(b.X - a.X) * (c.Y - b.Y) - static_cast<__int128>(b.Y - a.Y) * (c.X - b.X);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s == 0) continue;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

void AppendRing(const ClipperLib::Path& ring, bool split, std::vector<TriPoint>& out) {
    out.clear();
    const size_t n = ring.size();
    Headroom(out, n);
    for (size_t i = 0; i < n; ++i) {
        const ClipperLib::IntPoint& a = ring[i];
        out.push_back({static_cast<double>(a.X), static_cast<double>(a.Y)});
        if (!split) continue;
        const ClipperLib::IntPoint& b = ring[(i + 1) % n];
        if (a.X != b.X && a.Y != b.Y) continue;
        const ClipperLib::cInt length = a.X == b.X ? std::abs(b.Y - a.Y) : std::abs(b.X - a.X);
        const ClipperLib::cInt steps = std::min(kMaxBorderSteps, (length + kBorderStep - 1) / kBorderStep);
        // On the very line: one coordinate is shared, the other an integer between the ends.
        for (ClipperLib::cInt k = 1; k < steps; ++k)
            out.push_back({static_cast<double>(a.X + (b.X - a.X) * k / steps),
                           static_cast<double>(a.Y + (b.Y - a.Y) * k / steps)});
    }
}

}  // namespace

ClipperLib::IntPoint GrassField::Convert(float x, float y) {
    auto unit = [](float v) -> ClipperLib::cInt {
        const double d = static_cast<double>(v * k_precision);  // the product in single precision
        if (!(d > -kClipLimit)) return d != d ? 0 : static_cast<ClipperLib::cInt>(-kClipLimit);
        if (d > kClipLimit) return static_cast<ClipperLib::cInt>(kClipLimit);
        return static_cast<ClipperLib::cInt>(d);  // truncates toward zero
    };
    return ClipperLib::IntPoint(unit(x), unit(y));
}

void GrassField::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("polygonCollider2D", polygonCollider2D);
    r("objectTheme", objectTheme);
    r("Width", Width, Range::NonNegative());
    r("Height", Height, Range::NonNegative());
    r("m_circleRadius", m_circleRadius, Range::NonNegative());
    r("to", to);
    r("m_circleVerticesCount", m_circleVerticesCount, Range::NonNegative());
}

void GrassField::Awake() {
    meshFilter = GetComponent<MeshFilter>();
    if (!meshFilter)
        Debug::LogError("GrassField on \"" + gameObject->name + "\": no MeshFilter; the slab is not shown");
    if (!to) Debug::LogError("GrassField on \"" + gameObject->name + "\": no `to`; the slab stays flat");
    Reserve();
    FreshMesh();
    InitMesh();
}

// A dug chunk holds a few hundred triangles: the storage of its rebuilds is made at its creation,
// not while it is played.
void GrassField::Reserve() {
    const size_t t = kReservedTriangles, v = 3 * t;
    if (polygonCollider2D) polygonCollider2D->ReservePaths(kReservedTriangles, 3);
    triangulator_.Reserve(t, 32);
    nodePolys_.resize(4);
    spareHoles_.resize(16);
    for (TriPolygon& p : nodePolys_) {
        p.points.reserve(t);
        p.holes.reserve(32);
    }
    for (TriPolygon& h : spareHoles_) h.points.reserve(256);
    triangles.reserve(t);
    for (auto* b : {&vertices, &FlatVertices}) b->reserve(v);
    for (auto* b : {&triIndices, &FlatTriangles, &lookup_}) b->reserve(v);
    uvs.reserve(v);
    colliderPath.reserve(v);
    pathEnds_.reserve(t);
    edgeRecords_.reserve(v);
    survivor_.reserve(v);
    keyCollections.reserve(v);
    precomputedEdges.reserve(v);
    ReserveExtrusion(v, v);
}

void GrassField::FreshMesh() {
    m_mesh = std::make_shared<Mesh>("GrassField");
    // The slab: walls on the flat face's 3 edges per triangle, two sections, two caps.
    m_mesh->vertices.reserve(18 * static_cast<size_t>(kReservedTriangles));
    m_mesh->uv.reserve(18 * static_cast<size_t>(kReservedTriangles));
    m_mesh->triangles.reserve(24 * static_cast<size_t>(kReservedTriangles));
    if (meshFilter) meshFilter->SetMesh(m_mesh);
}

void GrassField::InitMeshNow() {
    FreshMesh();
    if (meshRenderer) {
        meshRenderer->SetEnabled(true);
        if (polygonCollider2D) polygonCollider2D->SetEnabled(true);
    }
    removed = false;
    InitMesh();
    meshRenderer = GetComponent<MeshRenderer>();
    if (objectTheme) objectTheme->DoInstantiate();
}

void GrassField::InitMesh() {
    m_polys.assign(
        1, ClipperLib::Path{Convert(0, 0), Convert(Height, 0), Convert(Height, Width), Convert(0, Width)});
    ClipperLib::Clipper fresh(ClipperLib::ioStrictlySimple);
    fresh.AddPaths(m_polys, ClipperLib::ptSubject, true);
    fresh.Execute(ClipperLib::ctDifference, m_polyTree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);

    ++rebuildCount;
    triangles.clear();
    if (!TriangulateAndFlatten()) return;
    ComputeBoundaryEdges(*m_mesh, precomputedEdges);
    GetMeshPolygon2D();
    Extrude(Edges::Precompute);
    CheckColliderPlacement();
}

void GrassField::setInit(Vector3 _deformePoint) {
    deformePoint = _deformePoint;
    lastDeformePoint = _deformePoint;
    deformerPoints.clear();
}

// ---- inside tests ----

bool GrassField::isInside(Vector3 point, float radius) const {
    const Vector3 p = transform->position();
    // The same margin on all four sides: a stroke along either side wall reaches just as far in.
    return p.x < point.x + radius && p.x + Height > point.x - radius && p.y < point.y + radius &&
           p.y + Width > point.y - radius;
}

bool GrassField::isInside(const std::vector<Vector3>& point, float radius) const {
    for (const Vector3& p : point)
        if (isInside(p, radius)) return true;
    return false;
}

bool GrassField::isInside(const Bounds& bounds) {
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
    return meshRenderer && meshRenderer->bounds().Intersects(bounds);
}

bool GrassField::isFullInside(const Bounds& bounds) {
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
    if (!meshRenderer) return false;
    const Bounds box = meshRenderer->bounds();
    const Vector3 hi = box.max(), lo = box.min();
    return bounds.Contains(Vector3(hi.x, hi.y, bounds.center.z)) &&
           bounds.Contains(Vector3(lo.x, lo.y, bounds.center.z));
}

// ---- cuts ----

Vector2 GrassField::FieldPoint(Vector3 world) const {
    const Vector4 l = transform->worldToLocalMatrix() * Vector4(world, 1.0f);
    return Vector2(l.x, l.z);
}

void GrassField::AppendField(Vector3 world, const Matrix4x4& toLocal) {
    const Vector4 l = toLocal * Vector4(world, 1.0f);
    poly.push_back(Convert(l.x, l.z));
}

void GrassField::DeformUpdate(const std::vector<Vector3>& centers, const std::vector<Transform*>& point) {
    capPositions_.clear();
    for (Transform* t : point)
        if (t) capPositions_.push_back(t->position());
    RemoveCircle(centers, capPositions_, m_circleRadius, m_circleVerticesCount);
}

void GrassField::DeformUpdate(Vector3 point, float radius) {
    if (!isInside(point, radius)) return;
    capPositions_.assign(1, point);
    RemoveCircle(capPositions_, radius, m_circleVerticesCount);
}

void GrassField::RemoveCircle(const std::vector<Vector3>& center, float radius, int count) {
    static const std::vector<Vector3> none;
    RemoveCircle(center, none, radius, count);
}

void GrassField::RemoveCircle(const std::vector<Vector3>& center, const std::vector<Vector3>& points,
                              float radius, int count) {
    if (!isInside(center, radius + 1)) return;
    poly.clear();
    const Matrix4x4 toLocal = transform->worldToLocalMatrix();
    if (center.size() == 1) {
        delta = 6.2831855f / static_cast<float>(count);
        const Vector4 c = toLocal * Vector4(center[0], 1.0f);
        for (int j = 0; j < count; ++j) {
            const float a = delta * static_cast<float>(j);
            poly.push_back(Convert(c.x + std::cos(a) * radius, c.z + std::sin(a) * radius));
        }
    } else {
        for (const Vector3& p : points) AppendField(p, toLocal);
    }
    ClipStep();
    generateMesh = true;
}

bool GrassField::RemovePoint(const std::vector<Vector3>& points, const Bounds& center) {
    if (DiggingSystem::Instance) DiggingSystem::Instance->DiggingArea(points);
    if (isFullInside(center)) {
        Debug::Log("is Full Inside");
        if (meshRenderer) meshRenderer->SetEnabled(false);
        if (polygonCollider2D) polygonCollider2D->SetEnabled(false);
        removed = true;
        return true;
    }
    if (meshRenderer) meshRenderer->SetEnabled(true);
    if (polygonCollider2D) polygonCollider2D->SetEnabled(true);
    if (!isInside(center)) return false;

    poly.clear();
    const Matrix4x4 toLocal = transform->worldToLocalMatrix();
    for (const Vector3& p : points) AppendField(p, toLocal);
    ClipStep();

    ++rebuildCount;
    triangles.clear();
    if (TriangulateAndFlatten()) {
        GetMeshPolygon2D();
        Extrude(Edges::Compute);
    }
    return true;
}

namespace {

using Wide = __int128;

Wide Cross(const ClipperLib::IntPoint& o, const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
    return static_cast<Wide>(a.X - o.X) * (b.Y - o.Y) - static_cast<Wide>(a.Y - o.Y) * (b.X - o.X);
}

int Sign(Wide v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool OnSegment(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
    return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
           p.Y <= std::max(a.Y, b.Y);
}

// Whether the closed segments ab and cd share a point.
bool SegmentsMeet(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
                  const ClipperLib::IntPoint& d) {
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) ||
           (d3 == 0 && OnSegment(c, a, b)) || (d4 == 0 && OnSegment(d, a, b));
}

struct Box {
    ClipperLib::cInt x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

Box BoxOf(const ClipperLib::Path& p) {
    Box b{p[0].X, p[0].Y, p[0].X, p[0].Y};
    for (const ClipperLib::IntPoint& q : p) {
        b.x0 = std::min(b.x0, q.X), b.x1 = std::max(b.x1, q.X);
        b.y0 = std::min(b.y0, q.Y), b.y1 = std::max(b.y1, q.Y);
    }
    return b;
}

}  // namespace

// A finger going back over its own channel cuts nothing but empty ground; Clipper would still
// rebuild (and allocate) every contour. True only when the cut and the material share no point,
// boundaries included: no crossing edges, no corner of either inside or on the other.
bool GrassField::CutMissesMaterial() const {
    if (poly.size() < 3) return false;
    const Box cut = BoxOf(poly);
    bool inside = false;
    for (const ClipperLib::Path& contour : m_polys) {
        if (contour.empty() || !cut.Meets(BoxOf(contour))) continue;
        // A corner of the cut inside the material (the parity of the contours around it) or on it.
        const int at = ClipperLib::PointInPolygon(poly[0], contour);
        if (at < 0) return false;
        inside ^= at != 0;
        for (const ClipperLib::IntPoint& q : contour)
            if (cut.Meets(Box{q.X, q.Y, q.X, q.Y}) && ClipperLib::PointInPolygon(q, poly) != 0) return false;
        for (size_t i = 0; i < contour.size(); ++i) {
            const ClipperLib::IntPoint& a = contour[i];
            const ClipperLib::IntPoint& b = contour[(i + 1) % contour.size()];
            const Box edge{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
            if (!cut.Meets(edge)) continue;
            for (size_t k = 0; k < poly.size(); ++k)
                if (SegmentsMeet(a, b, poly[k], poly[(k + 1) % poly.size()])) return false;
        }
    }
    // No boundary meets the cut, so the cut lies wholly inside the material or wholly outside it;
    // its first corner tells which.
    return !inside;
}

void GrassField::ClipStep() {
    if (CutMissesMaterial()) {
        poly.clear();
        return;
    }
    clipper.Clear();
    clipper.AddPaths(m_polys, ClipperLib::ptSubject, true);
    clipper.AddPath(poly, ClipperLib::ptClip, true);  // refuses fewer than three distinct points
    clipper.Execute(ClipperLib::ctDifference, m_polyTree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    // The contours are copied into paths kept from earlier cuts (with room to grow, and the ones
    // a cut no longer needs put aside), so only Clipper's own work allocates.
    size_t n = 0;
    for (const ClipperLib::PolyNode* node = m_polyTree.GetFirst(); node; node = node->GetNext()) {
        if (n == m_polys.size()) {
            m_polys.emplace_back();
            if (!spareContours_.empty()) {
                m_polys.back().swap(spareContours_.back());
                spareContours_.pop_back();
            }
        }
        ClipperLib::Path& path = m_polys[n++];
        Headroom(path, node->Contour.size());
        path.assign(node->Contour.begin(), node->Contour.end());
    }
    while (m_polys.size() > n) {
        spareContours_.push_back(std::move(m_polys.back()));
        m_polys.pop_back();
    }
    poly.clear();
}

// ---- rebuild ----

void GrassField::Update() {
    if (!generateMesh) return;
    time += Time::deltaTime;
    if (time > 0.02f) {
        if (GrassFieldManager* m = GrassFieldManager::Instance) {
            if (m->lastRebuildFrame == Time::frameCount) return;  // the next frame, then
            m->lastRebuildFrame = Time::frameCount;
        }
        time = 0;
        if (UpdateMesh()) GetMeshPolygon2D();
    }
}

bool GrassField::UpdateMesh() {
    if (!generateMesh) return false;
    generateMesh = false;
    ++rebuildCount;
    triangles.clear();
    if (!TriangulateAndFlatten()) return false;
    Extrude(Edges::Compute);
    return true;
}

std::vector<TriTriangle>& GrassField::GenerateTriangles() {
    // One polygon per outer contour, its holes attached; an island inside a hole is an outer
    // contour of its own. Outer contours keep the tree's depth-first order.
    size_t used = 0;
    for (const ClipperLib::PolyNode* node = m_polyTree.GetFirst(); node; node = node->GetNext()) {
        if (node->IsHole()) continue;
        if (used == nodePolys_.size()) nodePolys_.emplace_back();
        TriPolygon& p = nodePolys_[used++];
        const bool split = !node->Childs.empty() || !Convex(node->Contour);
        AppendRing(node->Contour, split, p.points);
        // Holes a piece no longer has are put aside with their storage, for the next one to take.
        const size_t holes = node->Childs.size();
        while (p.holes.size() > holes) {
            spareHoles_.push_back(std::move(p.holes.back()));
            p.holes.pop_back();
        }
        Headroom(p.holes, holes);
        while (p.holes.size() < holes) {
            p.holes.emplace_back();
            if (!spareHoles_.empty()) {
                p.holes.back() = std::move(spareHoles_.back());
                spareHoles_.pop_back();
            }
        }
        for (size_t h = 0; h < node->Childs.size(); ++h)
            AppendRing(node->Childs[h]->Contour, split, p.holes[h].points);
    }
    for (size_t k = 0; k < used; ++k) triangulator_.Triangulate(nodePolys_[k], triangles);
    return triangles;
}

bool GrassField::TriangulateAndFlatten() {
    try {
        GenerateTriangles();
    } catch (const TriangulationError& e) {
        Debug::LogWarning("GrassField on \"" + gameObject->name + "\": contour not triangulated (" +
                          e.what() + "); mesh and collider kept");
        return false;
    }
    GenerateMesh(triangles);
    return true;
}

void GrassField::GenerateMesh(const std::vector<TriTriangle>& tris) {
    m_mesh->Clear();
    const size_t n = tris.size();
    Headroom(vertices, 3 * n);
    vertices.resize(3 * n);
    Headroom(triIndices, 3 * n);
    triIndices.resize(3 * n);
    Headroom(uvs, 3 * n);
    uvs.resize(3 * n);
    const Matrix4x4 toLocal = transform->worldToLocalMatrix();
    static constexpr int kOrder[3] = {0, 2, 1};  // the reverse of the triangulator's winding
    for (size_t k = 0; k < n; ++k) {
        for (int m = 0; m < 3; ++m) {
            const size_t i = 3 * k + static_cast<size_t>(m);
            const TriPoint& c = tris[k].points[kOrder[m]];
            const Vector3 q(static_cast<float>(c.x) / k_precision, 0.0f,
                            static_cast<float>(c.y) / k_precision);
            const Vector3 v(toLocal * Vector4(q, 1.0f));
            triIndices[i] = static_cast<int>(i);
            vertices[i] = v;
            uvs[i] = Vector2(v.x, v.y);
        }
    }
    m_mesh->SetVertices(vertices);
    m_mesh->SetUVs(uvs);
    m_mesh->SetTriangles(triIndices);
    Headroom(FlatVertices, m_mesh->vertices.size());
    FlatVertices = m_mesh->vertices;
    Headroom(FlatTriangles, m_mesh->triangles.size());
    FlatTriangles = m_mesh->triangles;
}

void GrassField::Extrude(Edges edges) {
    if (to) {
        const Matrix4x4 sections[2] = {transform->localToWorldMatrix(), to->localToWorldMatrix()};
        ExtrudeMesh(*m_mesh, sections, 2, *m_mesh, edges == Edges::Precompute ? &precomputedEdges : nullptr,
                    false);
    }
    if (meshFilter)
        meshFilter->SetMesh(m_mesh);
    else
        m_mesh->MarkDirty();
}

void GrassField::GetMeshPolygon2D() {
    if (!polygonCollider2D) return;
    if (FlatVertices.empty()) {
        pathCount = 0;
        polygonCollider2D->SetPathCount(0);
        return;
    }
    // Edges used by one triangle survive; a key met twice is interior and dropped (met three
    // times, the last one stands). Keys pair the lower vertex index with the higher.
    edgeRecords_.clear();
    Headroom(edgeRecords_, FlatTriangles.size());
    int order = 0;
    for (size_t i = 0; i + 2 < FlatTriangles.size(); i += 3) {
        for (size_t j = 0; j < 3; ++j) {
            const int a = FlatTriangles[i + j];
            const int b = j == 2 ? FlatTriangles[i] : FlatTriangles[i + j + 1];
            const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) |
                                 static_cast<uint32_t>(std::max(a, b));
            edgeRecords_.push_back({key, order++, a, b});
        }
    }
    std::sort(edgeRecords_.begin(), edgeRecords_.end(), [](const EdgeRecord& x, const EdgeRecord& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    // Survivors keep the order they were met in.
    survivor_.assign(edgeRecords_.size(), -1);
    for (size_t s = 0; s < edgeRecords_.size();) {
        size_t e = s;
        while (e < edgeRecords_.size() && edgeRecords_[e].key == edgeRecords_[s].key) ++e;
        if ((e - s) % 2 == 1)
            survivor_[static_cast<size_t>(edgeRecords_[e - 1].order)] = static_cast<int>(e - 1);
        s = e;
    }
    keyCollections.clear();
    Headroom(keyCollections, survivor_.size());
    for (int r : survivor_)
        if (r >= 0)
            keyCollections.push_back(
                {edgeRecords_[static_cast<size_t>(r)].a, edgeRecords_[static_cast<size_t>(r)].b});

    lookup_.assign(FlatVertices.size(), -1);
    for (const auto& [a, b] : keyCollections)
        if (a >= 0 && static_cast<size_t>(a) < lookup_.size() && lookup_[static_cast<size_t>(a)] < 0)
            lookup_[static_cast<size_t>(a)] = b;

    auto next = [&](int v) {
        return v >= 0 && static_cast<size_t>(v) < lookup_.size() ? lookup_[static_cast<size_t>(v)] : -1;
    };
    // The paths go end to end into colliderPath (pathEnds_ marks where each ends), then straight
    // into the collider's own storage.
    pathCount = 0;
    pathEnds_.clear();
    colliderPath.clear();
    Headroom(colliderPath, FlatVertices.size());
    int start = 0, highest = 0;
    const size_t limit = FlatVertices.size();
    while (next(start) >= 0) {
        const size_t begin = colliderPath.size();
        int v = start;
        do {
            colliderPath.push_back(
                Vector2(FlatVertices[static_cast<size_t>(v)].x, FlatVertices[static_cast<size_t>(v)].y));
            v = next(v);
            highest = std::max(highest, v);
        } while (v >= 0 && v != start && colliderPath.size() - begin <= limit);
        Headroom(pathEnds_, FlatVertices.size() / 3 + 1);
        pathEnds_.push_back(colliderPath.size());
        ++pathCount;
        start = highest + 1;
    }
    polygonCollider2D->SetPathCount(pathCount);
    size_t begin = 0;
    for (int i = 0; i < pathCount; ++i) {
        const size_t end = pathEnds_[static_cast<size_t>(i)];
        polygonCollider2D->SetPath(i, colliderPath.data() + begin, static_cast<int>(end - begin));
        begin = end;
    }
}

// The collider's owner is authored so that it maps the flat vertices' (x, y) onto the material in
// world XY; a rig placed where that no longer holds would leave the crowd falling through.
void GrassField::CheckColliderPlacement() {
    if (colliderChecked_ || !polygonCollider2D || FlatVertices.empty() || triangles.empty()) return;
    colliderChecked_ = true;
    const Vector3 v = FlatVertices[0];
    const Vector3 world = transform->TransformPoint(transform->TransformPoint(v));
    const Vector3 lands = polygonCollider2D->transform->TransformPoint(Vector3(v.x, v.y, 0.0f));
    if (glm::abs(world.x - lands.x) > 1e-3f || glm::abs(world.y - lands.y) > 1e-3f)
        Debug::LogWarning(
            "GrassField on \"" + gameObject->name +
            "\": the collider's paths miss the field; its owner belongs at chunk-local (x, 0, z) "
            "equal to the chunk's world x and z, turned -90 degrees about x");
}

}  // namespace burrow
