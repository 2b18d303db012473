// Rebuilding a field chunk's mesh: triangulating a 10 x 30 world-unit chunk (clip units, 100000 per
// unit) after 20 disc cuts, and extruding the result into the chunk's solid.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "engine/geometry/Extrusion.h"
#include "engine/geometry/Triangulator.h"

namespace {

using namespace burrow;

constexpr double kUnit = 100000.0;

// Outer rectangle (its long sides split into `outerPoints` / 2 collinear pieces each when asked)
// with 20 disjoint circular holes of `discPoints` points each.
TriPolygon Chunk(int discPoints, int outerPoints) {
    const double w = 10 * kUnit, h = 30 * kUnit;
    TriPolygon poly;
    if (outerPoints <= 4) {
        poly.points = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    } else {
        // Counter-clockwise: the bottom left to right, then the top right to left.
        const int side = outerPoints / 2 - 1;
        for (int i = 0; i <= side; ++i) poly.points.push_back({std::round(w * i / side), 0});
        for (int i = side; i >= 0; --i) poly.points.push_back({std::round(w * i / side), h});
    }
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> radius(0.4 * kUnit, 0.9 * kUnit);
    std::vector<std::pair<std::pair<double, double>, double>> discs;
    while (discs.size() < 20) {
        const double r = radius(rng);
        const double x = std::uniform_real_distribution<double>(r + 0.1 * kUnit, w - r - 0.1 * kUnit)(rng);
        const double y = std::uniform_real_distribution<double>(r + 0.1 * kUnit, h - r - 0.1 * kUnit)(rng);
        bool clear = true;
        for (const auto& d : discs)
            if (std::hypot(x - d.first.first, y - d.first.second) < r + d.second + 0.1 * kUnit) clear = false;
        if (!clear) continue;
        discs.push_back({{x, y}, r});
        TriPolygon hole;
        for (int i = 0; i < discPoints; ++i) {
            const double a = -6.283185307179586 * i / discPoints;  // clockwise, as Clipper's holes run
            hole.points.push_back({std::round(x + r * std::cos(a)), std::round(y + r * std::sin(a))});
        }
        poly.holes.push_back(hole);
    }
    return poly;
}

void BM_TriangulateChunk(benchmark::State& state) {
    const TriPolygon poly = Chunk(int(state.range(0)), int(state.range(1)));
    Triangulator triangulator;
    std::vector<TriTriangle> out;
    for (auto _ : state) {
        out.clear();
        triangulator.Triangulate(poly, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["triangles"] = double(out.size());
}
BENCHMARK(BM_TriangulateChunk)
    ->ArgNames({"disc_points", "outer_points"})
    ->Args({24, 4})     // about 500 points
    ->Args({24, 200})   // the same with a 200-point outer ring
    ->Args({100, 4})    // about 2000 points
    ->Args({200, 4})    // about 4000 points
    ->Unit(benchmark::kMicrosecond);

void BM_TriangulateChunkOneShot(benchmark::State& state) {
    const TriPolygon poly = Chunk(int(state.range(0)), 4);
    std::vector<TriTriangle> out;
    for (auto _ : state) {
        out.clear();
        Triangulate(poly, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_TriangulateChunkOneShot)->ArgName("disc_points")->Arg(24)->Unit(benchmark::kMicrosecond);

// The chunk's face as an indexed mesh (vertices shared), extruded 1 unit deep.
void BM_ExtrudeChunk(benchmark::State& state) {
    std::vector<TriTriangle> tris;
    Triangulate(Chunk(int(state.range(0)), 4), tris);
    MeshData face;
    std::map<std::pair<double, double>, int> index;
    for (const TriTriangle& t : tris)
        for (const TriPoint& p : t.points) {
            const auto [it, added] = index.try_emplace({p.x, p.y}, int(face.vertices.size()));
            if (added) {
                face.vertices.push_back(Vector3(float(p.x / kUnit), float(p.y / kUnit), 0.0f));
                face.uv.push_back(Vector2(float(p.x / kUnit), float(p.y / kUnit)));
            }
            face.triangles.push_back(it->second);
        }
    std::vector<MeshEdge> edges;
    ComputeBoundaryEdges(face, edges);
    const Matrix4x4 sections[2] = {Matrix4x4(1.0f), glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 1))};
    MeshData solid;
    for (auto _ : state) {
        ExtrudeMesh(face, sections, 2, solid, &edges, false);
        benchmark::DoNotOptimize(solid.vertices.data());
    }
    state.counters["boundary_edges"] = double(edges.size());
}
BENCHMARK(BM_ExtrudeChunk)->ArgName("disc_points")->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
