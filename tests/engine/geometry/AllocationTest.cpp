// Rebuilding a chunk must not allocate once buffers are warm: counts every global operator new.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <new>
#include <vector>

#include "engine/geometry/Extrusion.h"
#include "engine/geometry/Triangulator.h"

namespace {
// Grows for the whole life of the process and is not reset, so the tests compare its value before
// and after a call.
size_t g_allocations = 0;
}

// GCC takes the free() inside a replacement operator delete for a mismatched pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the global operator for the whole binary; the standard array form calls this one, so
// vectors and arrays are counted alike. A request for 0 bytes asks for 1, because malloc(0) may
// return null and that would be reported as out of memory.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from malloc has to go back through free, so both the plain and the sized form are
// replaced along with operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace burrow {
namespace {

// A rectangle with `holes` circular holes of `points` points in a row.
TriPolygon Field(int holes, int points) {
    TriPolygon poly;
    // The width grows with the hole count: 3 holes give 1000000, with centres at 200000, 500000
    // and 800000 and radius 100000, so neighbours and borders stay 100000 apart.
    poly.points = {{0, 0}, {double(holes) * 300000 + 100000, 0}, {double(holes) * 300000 + 100000, 400000}, {0, 400000}};
    for (int h = 0; h < holes; ++h) {
        TriPolygon hole;
        for (int i = 0; i < points; ++i) {
            // The negative angle winds the holes clockwise against the counter-clockwise
            // rectangle. Coordinates are rounded because the triangulator refuses fractional ones.
            const double a = -6.283185307179586 * i / points;
            hole.points.push_back({std::round(h * 300000 + 200000 + 100000 * std::cos(a)),
                                   std::round(200000 + 100000 * std::sin(a))});
        }
        poly.holes.push_back(hole);
    }
    return poly;
}

TEST(Allocation, WarmTriangulatorAllocatesNothing) {
    const TriPolygon big = Field(12, 64), small = Field(3, 24);
    Triangulator triangulator;
    std::vector<TriTriangle> out;
    triangulator.Triangulate(big, out);
    // Going from big to small and back shows that a smaller polygon does not make the object give
    // up the capacity it needs again.
    for (const TriPolygon* poly : {&big, &small, &big}) {
        // Clearing keeps the vector's capacity, so growth of the output is not counted against the
        // triangulator.
        out.clear();
        const size_t before = g_allocations;
        triangulator.Triangulate(*poly, out);
        EXPECT_EQ(g_allocations - before, 0u);
        EXPECT_FALSE(out.empty());
    }
}

TEST(Allocation, WarmExtrusionAllocatesNothing) {
    MeshData face;
    face.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    face.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    face.triangles = {0, 2, 1, 0, 3, 2};
    const Matrix4x4 sections[2] = {Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 1))};
    std::vector<MeshEdge> edges;
    ComputeBoundaryEdges(face, edges);
    MeshData solid;
    // Warms the destination and also the path that computes the boundary edges itself, as no edge
    // list is passed. Both paths are then measured below.
    ExtrudeMesh(face, sections, 2, solid, nullptr, false);
    const size_t before = g_allocations;
    ComputeBoundaryEdges(face, edges);
    ExtrudeMesh(face, sections, 2, solid, &edges, false);
    ExtrudeMesh(face, sections, 2, solid, nullptr, true);
    EXPECT_EQ(g_allocations - before, 0u);
}

}  // namespace
}  // namespace burrow
