// Constrained Delaunay triangulation of integer polygons with holes (the field's clip-unit contours).
//
// Every triangle corner is an input point (no Steiner points), so all predicates run exactly on
// integers: orientation in 64-bit, in-circle behind a floating-point filter with a 128-bit fallback.
// Output triangles are counter-clockwise in a y-up frame (positive signed area) whatever the
// winding of the input rings, and none is degenerate.
//
// What a contour may contain: repeated consecutive points, collinear runs (the middle points stay
// vertices and the sub-edges between them are triangle edges), points shared between rings or
// visited twice by one ring ("touching" vertices), vertices lying on another ring's edge, slivers
// and thin channels. Each point of the plane counts +1 for lying inside the outer ring and -1 for
// each hole it lies in (whatever the windings); the result is the area counted 1, and a count
// other than 0 or 1 anywhere is refused: a hole outside the outer ring, holes overlapping, or a ring
// winding around some area twice or the wrong way. For valid input this equals the even-odd fill.
// An edge that rings run along in both directions (a zero-width spike) bounds nothing, so it need
// not appear in the result when both of its sides are outside.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace burrow {

// Integral values (clip units), |x|, |y| <= kTriMaxCoordinate.
struct TriPoint {
    double x, y;
};

// An outer ring and its direct holes, either winding. Holes may not have holes of their own:
// islands inside a hole are separate polygons.
struct TriPolygon {
    std::vector<TriPoint> points;
    std::vector<TriPolygon> holes;
};

// Corners in counter-clockwise order in a y-up frame.
struct TriTriangle {
    TriPoint points[3];
};

// Thrown for a polygon that cannot be triangulated; the message names the contour ("outer ring",
// "hole 2") and what is wrong with it.
class TriangulationError : public std::runtime_error {
public:
    explicit TriangulationError(const std::string& what) : std::runtime_error(what) {}
};

// Largest accepted |coordinate|: keeps the exact in-circle determinant inside 128 bits.
// 2^29 clip units is over 5000 world units, far beyond a field chunk.
constexpr double kTriMaxCoordinate = 536870912.0;

// Reusable form: keeps its scratch buffers between calls, so rebuilding a field chunk allocates
// nothing once the buffers have grown (beyond what `out` itself needs). Not thread-safe.
class Triangulator {
public:
    Triangulator();
    ~Triangulator();
    Triangulator(Triangulator&&) noexcept;
    Triangulator& operator=(Triangulator&&) noexcept;
    Triangulator(const Triangulator&) = delete;
    Triangulator& operator=(const Triangulator&) = delete;

    // Appends the triangles of `polygon` (outer ring minus holes) to `out`. Throws
    // TriangulationError for a polygon it cannot take, leaving `out` as it was.
    void Triangulate(const TriPolygon& polygon, std::vector<TriTriangle>& out);
    // Room for polygons of up to `points` points in `rings` rings, made now rather than while
    // the first such polygon is triangulated.
    void Reserve(size_t points, size_t rings);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One-shot form of Triangulator::Triangulate (allocates its scratch each call).
void Triangulate(const TriPolygon& polygon, std::vector<TriTriangle>& out);

}  // namespace burrow
