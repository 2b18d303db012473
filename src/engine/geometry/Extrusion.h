// Extrudes a flat mesh (a field chunk's face) along a run of section matrices into a closed solid.
#pragma once

#include <vector>

#include "engine/geometry/MeshData.h"
#include "engine/math/Types.h"

namespace burrow {

// A boundary edge: vertex indices, directed as in the one triangle that uses the edge.
struct MeshEdge {
    int a, b;
};

// Edges (by vertex index, either direction counting as the same edge) used by exactly one triangle,
// directed as they appear in that triangle, in triangle order (per triangle: 0->1, 1->2, 2->0).
// Vertices are matched by index only: a mesh whose triangles do not share vertices has every edge on
// its boundary. Edges joining a vertex to itself are skipped. Replaces the content of `out`.
// Throws std::invalid_argument when the index count is not a multiple of 3.
void ComputeBoundaryEdges(const MeshData& mesh, std::vector<MeshEdge>& out);

// Extrudes `src` along `sections` (local-to-world matrices, sectionCount >= 2) into `dst`.
// `src` and `dst` may be the same object: the source is read fully before dst is replaced.
// `precomputedEdges` may be null (then ComputeBoundaryEdges(src) is used); when given, it must hold
// the boundary edges of src, e.g. cached from an earlier call.
//
// With S sections, E boundary edges and V source vertices, dst holds 2*E*S + 2*V vertices:
//   [s*2E + 2e]     edge e's first end (a) under sections[s]      uv (src.uv[a].x, s / (S-1))
//   [s*2E + 2e + 1] edge e's second end (b) under sections[s]     uv (src.uv[b].x, s / (S-1))
//   [2ES + i]       source vertex i under sections[0]             uv src.uv[i]   (first cap)
//   [2ES + V + i]   source vertex i under sections[S-1]           uv src.uv[i]   (last cap)
// and 2*E*(S-1) + 2*T triangles (T = source triangles), in this order:
//   side walls, for s in [0, S-1), e in [0, E): (b_s, a_s, a_s+1), (b_s, a_s+1, b_s+1), where a_s and
//   b_s are the side vertices of edge e's ends in section s;
//   the first cap with the source winding; the last cap with the winding reversed.
// Every face is wound consistently with the first cap (each wall runs its shared edges opposite to
// the caps and to its neighbours), so when the source's front (counter-clockwise) face points away
// from the later sections, all fronts face outward; otherwise all face inward. invertFaces reverses
// every triangle. A source with shared vertices gives a closed solid.
// Keeps scratch buffers between calls (nothing allocated once dst and they have grown); not
// thread-safe, like the rest of the engine.
// Throws std::invalid_argument (leaving dst untouched) for null or fewer than 2 sections, an index
// count not a multiple of 3, an index or edge out of range, or uv of the wrong size.
// Grows the scratch of both calls for sources of up to this many vertices and triangle indices,
// so the first large source does not allocate it while played.
void ReserveExtrusion(size_t vertices, size_t indices);

void ExtrudeMesh(const MeshData& src, const Matrix4x4* sections, int sectionCount, MeshData& dst,
                 const std::vector<MeshEdge>* precomputedEdges, bool invertFaces);

}  // namespace burrow
