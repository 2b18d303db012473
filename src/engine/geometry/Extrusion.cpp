/*
 * Turns a flat triangle mesh into a solid by finding the edges that belong to a single triangle
 * and sweeping them through the section matrices as side walls, with a transformed copy of the
 * source closing each end. Extrusion validates its input first, then takes the caller's edges or
 * computes them, sizes the output exactly, and fills vertices before triangles. Both public
 * functions work in the file-level scratch buffers, so a call overwrites what the previous one
 * left there.
 */
#include "engine/geometry/Extrusion.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/geometry/Headroom.h"

namespace burrow {
namespace {

// One use of an undirected edge: 5->2 and 2->5 both pack to 2 in the high half and 5 in the low,
// so sorting brings them together, while the slot still tells which direction was used.
struct EdgeKey {
    uint64_t key;  // smaller index in the high half
    int slot;      // position in the index array of the edge's first end
};

// Scratch kept between calls so that rebuilding a chunk's mesh allocates nothing once grown
// (the engine is single-threaded).
std::vector<EdgeKey> g_keys;
// One flag per triangle index slot, which lets the edges come out in triangle order after the keys
// have been sorted.
std::vector<uint8_t> g_onBoundary;
std::vector<MeshEdge> g_edges;
// Copy of the source, filled only when source and destination are the same object.
MeshData g_source;

// The edge starting at a slot ends at the triangle's next corner, wrapping at the third: slot 4
// pairs with 5, and slot 5 goes back to 3.
int SecondEnd(const std::vector<int>& tris, size_t slot) {
    return tris[slot % 3 == 2 ? slot - 2 : slot + 1];
}

Vector3 Transform(const Matrix4x4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }

}  // namespace

// Each index slot starts at most one edge, so the index count bounds the keys, flags and edges
// alike.
void ReserveExtrusion(size_t vertices, size_t indices) {
    g_keys.reserve(std::max(g_keys.capacity(), indices));
    g_onBoundary.reserve(std::max(g_onBoundary.capacity(), indices));
    g_edges.reserve(std::max(g_edges.capacity(), indices));
    g_source.vertices.reserve(std::max(g_source.vertices.capacity(), vertices));
    g_source.uv.reserve(std::max(g_source.uv.capacity(), vertices));
    g_source.triangles.reserve(std::max(g_source.triangles.capacity(), indices));
}

void ComputeBoundaryEdges(const MeshData& mesh, std::vector<MeshEdge>& out) {
    const std::vector<int>& tris = mesh.triangles;
    if (tris.size() % 3 != 0)
        throw std::invalid_argument("ComputeBoundaryEdges: " + std::to_string(tris.size()) +
                                    " triangle indices is not a multiple of 3");
    g_keys.clear();
    for (size_t slot = 0; slot < tris.size(); ++slot) {
        const int a = tris[slot], b = SecondEnd(tris, slot);
        if (a == b) continue;
        const uint32_t lo = uint32_t(std::min(a, b)), hi = uint32_t(std::max(a, b));
        g_keys.push_back({(uint64_t(lo) << 32) | hi, int(slot)});
    }
    // The order within equal keys does not matter, because only runs of length one are used.
    std::sort(g_keys.begin(), g_keys.end(), [](const EdgeKey& x, const EdgeKey& y) { return x.key < y.key; });
    Headroom(g_onBoundary, tris.size());
    g_onBoundary.assign(tris.size(), 0);
    for (size_t i = 0; i < g_keys.size();) {
        size_t j = i + 1;
        while (j < g_keys.size() && g_keys[j].key == g_keys[i].key) ++j;
        // For a quad 0,1,2, 0,2,3 the diagonal 0-2 appears at slots 2 and 3, a run of two, and is
        // dropped; the four outer edges remain.
        if (j - i == 1) g_onBoundary[g_keys[i].slot] = 1;
        i = j;
    }
    out.clear();
    for (size_t slot = 0; slot < tris.size(); ++slot)
        if (g_onBoundary[slot]) out.push_back({tris[slot], SecondEnd(tris, slot)});
}

void ExtrudeMesh(const MeshData& src, const Matrix4x4* sections, int sectionCount, MeshData& dst,
                 const std::vector<MeshEdge>* precomputedEdges, bool invertFaces) {
    if (!sections || sectionCount < 2)
        throw std::invalid_argument("ExtrudeMesh: needs at least 2 sections, got " +
                                    std::to_string(sections ? sectionCount : 0));
    const size_t vertexCount = src.vertices.size();
    if (!src.uv.empty() && src.uv.size() != vertexCount)
        throw std::invalid_argument("ExtrudeMesh: source has " + std::to_string(src.uv.size()) +
                                    " texture coordinates for " + std::to_string(vertexCount) + " vertices");
    if (src.triangles.size() % 3 != 0)
        throw std::invalid_argument("ExtrudeMesh: " + std::to_string(src.triangles.size()) +
                                    " triangle indices is not a multiple of 3");
    // Must precede the edge search and the fill loops, which use these indices without checking
    // them.
    for (size_t i = 0; i < src.triangles.size(); ++i)
        if (src.triangles[i] < 0 || size_t(src.triangles[i]) >= vertexCount)
            throw std::invalid_argument("ExtrudeMesh: triangle index " + std::to_string(i) + " = " +
                                        std::to_string(src.triangles[i]) + " is out of range");
    const std::vector<MeshEdge>* edges = precomputedEdges;
    if (edges) {
        for (size_t i = 0; i < edges->size(); ++i) {
            const MeshEdge& e = (*edges)[i];
            if (e.a < 0 || e.b < 0 || size_t(e.a) >= vertexCount || size_t(e.b) >= vertexCount)
                throw std::invalid_argument("ExtrudeMesh: precomputed edge " + std::to_string(i) +
                                            " is out of range");
        }
    } else {
        ComputeBoundaryEdges(src, g_edges);
        edges = &g_edges;
    }

    const size_t E = edges->size(), S = size_t(sectionCount), V = vertexCount;
    const size_t T = src.triangles.size() / 3;
    // A quad (E = 4, V = 4, T = 2) over two sections needs 2*4*2 + 2*4 = 24 vertices and 3*(2*4*1
    // + 2*2) = 36 indices.
    const size_t outVertices = 2 * E * S + 2 * V;
    const size_t outIndices = 3 * (2 * E * (S - 1) + 2 * T);
    if (outVertices > size_t(std::numeric_limits<int>::max()) ||
        outIndices > size_t(std::numeric_limits<int>::max()))
        throw std::invalid_argument("ExtrudeMesh: result would exceed int indices");

    const MeshData* source = &src;
    // Resizing and filling dst would overwrite the source while it is still being read, so an
    // aliased source is copied first.
    if (&src == &dst) {
        Headroom(g_source.vertices, src.vertices.size());
        g_source.vertices = src.vertices;  // copy-assignment reuses the scratch capacity
        Headroom(g_source.uv, src.uv.size());
        g_source.uv = src.uv;
        Headroom(g_source.triangles, src.triangles.size());
        g_source.triangles = src.triangles;
        source = &g_source;
    }
    const std::vector<Vector3>& sv = source->vertices;
    const std::vector<Vector2>& suv = source->uv;
    const std::vector<int>& st = source->triangles;
    auto u = [&](int i) { return suv.empty() ? 0.0f : suv[i].x; };

    Headroom(dst.vertices, outVertices);
    dst.vertices.resize(outVertices);
    Headroom(dst.uv, outVertices);
    dst.uv.resize(outVertices);
    Headroom(dst.triangles, outIndices);
    dst.triangles.resize(outIndices);

    for (size_t s = 0; s < S; ++s) {
        const Matrix4x4& m = sections[s];
        // S is at least 2 here, so the divisor is never zero; three sections give 0, 0.5 and 1.
        const float v = float(s) / float(S - 1);
        const size_t base = s * 2 * E;
        for (size_t e = 0; e < E; ++e) {
            const MeshEdge& edge = (*edges)[e];
            dst.vertices[base + 2 * e] = Transform(m, sv[edge.a]);
            dst.vertices[base + 2 * e + 1] = Transform(m, sv[edge.b]);
            dst.uv[base + 2 * e] = Vector2(u(edge.a), v);
            dst.uv[base + 2 * e + 1] = Vector2(u(edge.b), v);
        }
    }
    // The caps get their own vertices rather than sharing the walls', since their texture
    // coordinates differ.
    const size_t cap0 = 2 * E * S, cap1 = cap0 + V;
    for (size_t i = 0; i < V; ++i) {
        dst.vertices[cap0 + i] = Transform(sections[0], sv[i]);
        dst.vertices[cap1 + i] = Transform(sections[S - 1], sv[i]);
        const Vector2 t = suv.empty() ? Vector2(0.0f) : suv[i];
        dst.uv[cap0 + i] = t;
        dst.uv[cap1 + i] = t;
    }

    // Writing a triangle reversed swaps its last two corners.
    int* out = dst.triangles.data();
    // Writes without a bounds check: the loops below must make exactly outIndices / 3 calls.
    auto emit = [&](size_t a, size_t b, size_t c, bool reversed) {
        *out++ = int(a);
        *out++ = int(reversed ? c : b);
        *out++ = int(reversed ? b : c);
    };
    for (size_t s = 0; s + 1 < S; ++s)
        for (size_t e = 0; e < E; ++e) {
            // Matches the vertex layout filled above: with E = 4, edge 1 of section 0 has ends 2
            // and 3, and 10 and 11 in the next section.
            const size_t a0 = s * 2 * E + 2 * e, b0 = a0 + 1, a1 = a0 + 2 * E, b1 = a1 + 1;
            emit(b0, a0, a1, invertFaces);
            emit(b0, a1, b1, invertFaces);
        }
    for (size_t t = 0; t < T; ++t)
        emit(cap0 + st[3 * t], cap0 + st[3 * t + 1], cap0 + st[3 * t + 2], invertFaces);
    // The flag is negated because the last cap faces the opposite way to the first.
    for (size_t t = 0; t < T; ++t)
        emit(cap1 + st[3 * t], cap1 + st[3 * t + 1], cap1 + st[3 * t + 2], !invertFaces);
}

}  // namespace burrow
