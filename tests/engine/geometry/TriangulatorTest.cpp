/*
 * Checks a constrained Delaunay triangulator against an independent checker built on exact integer
 * arithmetic. ExpectValid takes a polygon and the triangles made from it and proves area,
 * containment, ring edges and the Delaunay property without comparing to stored results. Hand-made
 * contours, random polygons and small-grid noise are all fed through it. Other tests cover
 * appending to the output, reuse of one Triangulator after errors, and the messages given for
 * refused contours. Randomness comes from fixed seeds.
 */
#include "engine/geometry/Triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace burrow {
namespace {

using i128 = __int128;

// An exact grid point. The ordering, by x and then by y, serves sorting, binary search and map
// keys, and gives each edge one canonical direction.
struct P {
    int64_t x, y;
    bool operator==(const P& o) const { return x == o.x && y == o.y; }
    bool operator<(const P& o) const { return x != o.x ? x < o.x : y < o.y; }
};

// The cast drops any fraction, so this is exact only for whole coordinates. Corners the
// triangulator returns are looked up among the input points afterwards.
P ToP(const TriPoint& t) { return {int64_t(t.x), int64_t(t.y)}; }
TriPoint ToT(const P& p) { return {double(p.x), double(p.y)}; }

// Twice the signed area of the triangle, positive when a, b, c run counter-clockwise and zero when
// they are collinear: (0, 0), (4, 0), (0, 3) gives 12. The cast comes before each multiplication,
// so the product itself is formed in 128 bits.
i128 Orient(const P& a, const P& b, const P& c) {
    return i128(b.x - a.x) * (c.y - a.y) - i128(b.y - a.y) * (c.x - a.x);
}

// Positive when d lies inside the circle through counter-clockwise a, b, c, zero on it, negative
// outside. For (0, 0), (2, 0), (0, 2) the point (1, 1) gives 8 and (2, 2) gives 0. With
// differences up to 2^30 each product can reach 2^122, which needs 128 bits.
i128 InCircle(const P& a, const P& b, const P& c, const P& d) {
    const i128 adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
    const i128 cdx = c.x - d.x, cdy = c.y - d.y;
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

// Standard streams cannot print a 128-bit integer, so failure messages go through this text form.
std::string Str(i128 v) {
    if (v == 0) return "0";
    std::string s;
    const bool neg = v < 0;
    while (v != 0) {
        // The remainder of a negative number is negative, so each digit is flipped by itself.
        // Negating v as a whole would overflow for the smallest value. -12 yields 2, 1 and the
        // sign, then is reversed.
        const int digit = int(v % 10);
        s += char('0' + (digit < 0 ? -digit : digit));
        v /= 10;
    }
    if (neg) s += '-';
    std::reverse(s.begin(), s.end());
    return s;
}

std::vector<P> Ring(const std::vector<TriPoint>& pts) {
    std::vector<P> r;
    for (const TriPoint& t : pts) r.push_back(ToP(t));
    return r;
}

// Twice the signed area by the shoelace sum, positive for a counter-clockwise ring. Keeping it
// doubled avoids halves: a square of side 4 gives 32. The index wraps, so the closing edge is
// included without repeating the first point.
i128 Area2(const std::vector<P>& r) {
    i128 a = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const P& p = r[i];
        const P& q = r[(i + 1) % r.size()];
        a += i128(p.x) * q.y - i128(q.x) * p.y;
    }
    return a;
}

i128 Abs(i128 v) { return v < 0 ? -v : v; }

// Crossing parity of point c (already scaled by `scale`) against ring r scaled by `scale`.
// Sets onEdge when c lies on the ring.
bool InsideRing(const std::vector<P>& r, i128 cx, i128 cy, int scale, bool& onEdge) {
    bool inside = false;
    for (size_t i = 0; i < r.size(); ++i) {
        // The ring is enlarged to the scale of the point. A triangle's centroid is its corner sum
        // divided by 3, so with scale 3 the sum itself serves as the point and no division is
        // needed.
        const i128 px = i128(r[i].x) * scale, py = i128(r[i].y) * scale;
        const i128 qx = i128(r[(i + 1) % r.size()].x) * scale, qy = i128(r[(i + 1) % r.size()].y) * scale;
        // The sign tells on which side of the edge p to q the point lies. Zero means on its line,
        // and then the bounding box decides whether it is on the edge itself.
        const i128 cross = (qx - px) * (cy - py) - (cx - px) * (qy - py);
        if (cross == 0 && std::min(px, qx) <= cx && cx <= std::max(px, qx) && std::min(py, qy) <= cy &&
            cy <= std::max(py, qy))
            onEdge = true;
        // Looks at edges that cross the horizontal line through the point. One end counts as above
        // strictly and the other does not, so a vertex exactly at that height is not counted twice
        // and level edges are skipped.
        if ((py > cy) == (qy > cy)) continue;
        // The crossing lies to the right of the point when the point is left of an upward edge or
        // right of a downward one. Each such crossing toggles the answer.
        if ((cross > 0) == (qy > py)) inside = !inside;
    }
    return inside;
}

using EdgeKey = std::tuple<int64_t, int64_t, int64_t, int64_t>;
// Puts the smaller end first, so the same edge seen from either neighbouring triangle, or from a
// ring, finds the same map entry.
EdgeKey Key(P a, P b) {
    if (b < a) std::swap(a, b);
    return {a.x, a.y, b.x, b.y};
}

// Everything a triangulation of `poly` must satisfy: exact area, every triangle inside, ring edges
// present (split at input points on them), the rest locally Delaunay, counter-clockwise and proper.
void ExpectValid(const TriPolygon& poly, const std::vector<TriTriangle>& tris, const std::string& name) {
    // Adds the case name to every failure below. A failed ASSERT leaves only this function, so
    // loops over random cases have to check for failures themselves.
    SCOPED_TRACE(name);
    std::vector<std::vector<P>> rings{Ring(poly.points)};
    for (const TriPolygon& h : poly.holes) rings.push_back(Ring(h.points));

    // (e) proper, counter-clockwise triangles with input corners.
    std::vector<P> all;
    // Sorted and without duplicates, as the binary search for triangle corners needs. The same
    // list later supplies the points that may split a ring edge.
    for (const auto& r : rings) all.insert(all.end(), r.begin(), r.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    i128 covered = 0;
    for (const TriTriangle& t : tris) {
        for (const TriPoint& c : t.points)
            ASSERT_TRUE(std::binary_search(all.begin(), all.end(), ToP(c)))
                << "corner (" << c.x << ", " << c.y << ") is not an input point";
        // Required to be positive before it is added to the total, so a clockwise triangle cannot
        // cancel an overlap elsewhere in the sum.
        const i128 o = Orient(ToP(t.points[0]), ToP(t.points[1]), ToP(t.points[2]));
        ASSERT_GT(o, 0) << "degenerate or clockwise triangle";
        covered += o;
    }

    // (a) exact area.
    i128 expected = Abs(Area2(rings[0]));
    // Absolute values, since rings may be wound either way. A 100 by 100 square with the hole (0,
    // 50), (30, 40), (30, 60) gives 20000 - 600 = 19400, doubled like the covered sum.
    for (size_t i = 1; i < rings.size(); ++i) expected -= Abs(Area2(rings[i]));
    EXPECT_EQ(Str(covered), Str(expected)) << "doubled areas differ";

    // (b) centroids inside the outer ring and outside every hole.
    for (const TriTriangle& t : tris) {
        // The plain sum of the corners is three times the centroid, matched by the scale of 3
        // passed to InsideRing.
        const i128 cx = i128(t.points[0].x) + i128(t.points[1].x) + i128(t.points[2].x);
        const i128 cy = i128(t.points[0].y) + i128(t.points[1].y) + i128(t.points[2].y);
        bool onEdge = false;
        bool ok = InsideRing(rings[0], cx, cy, 3, onEdge);
        for (size_t i = 1; i < rings.size(); ++i) ok = ok && !InsideRing(rings[i], cx, cy, 3, onEdge);
        // Area alone could agree by accident, with one triangle in a hole and an equal piece
        // missing elsewhere; this check rules that out for each triangle.
        ASSERT_TRUE(ok && !onEdge) << "triangle centroid outside the polygon";
    }

    // Edge use: each edge by at most two triangles, in opposite directions.
    struct Use {
        int count = 0;
        // Where the latest triangle starts its walk along the edge, and the corner of each user
        // that lies opposite it.
        P from{}, apex[2]{};
        int tri[2]{};
    };
    std::map<EdgeKey, Use> uses;
    for (size_t ti = 0; ti < tris.size(); ++ti)
        for (int k = 0; k < 3; ++k) {
            const P a = ToP(tris[ti].points[k]), b = ToP(tris[ti].points[(k + 1) % 3]);
            const P c = ToP(tris[ti].points[(k + 2) % 3]);
            Use& u = uses[Key(a, b)];
            // Tested before anything is stored, because the arrays below have room for two users.
            ASSERT_LT(u.count, 2) << "edge used by three triangles";
            if (u.count == 1) {
                // Two counter-clockwise triangles on opposite sides of an edge walk it in opposite
                // directions. The same start point would mean that they lie on the same side and
                // overlap.
                ASSERT_FALSE(u.from == a) << "neighbours run an edge the same way";
            }
            u.from = a;
            u.apex[u.count] = c;
            u.tri[u.count] = int(ti);
            ++u.count;
        }

    // (c) ring edges, split at input points lying on them. A sub-edge used an even number of times
    // (a ring running back over itself) bounds nothing and may be absent when both sides are outside.
    std::map<EdgeKey, int> constraints;
    for (const auto& r : rings)
        for (size_t i = 0; i < r.size(); ++i) {
            const P p = r[i], q = r[(i + 1) % r.size()];
            // Repeated points make an edge of no length, which constrains nothing.
            if (p == q) continue;
            // Collects the points on this edge with their position along it, starting with the end
            // p at 0.
            std::vector<std::pair<i128, P>> on{{0, p}};
            // The squared length, which is also the position of q on the scale used for the points
            // between.
            const i128 len = i128(q.x - p.x) * (q.x - p.x) + i128(q.y - p.y) * (q.y - p.y);
            on.push_back({len, q});
            for (const P& s : all) {
                if (s == p || s == q || Orient(p, q, s) != 0) continue;
                // The projection of s on the edge, left multiplied by the edge's length to stay
                // whole. On the edge from (0, 100) to (0, 0) the point (0, 50) gets 5000 of 10000,
                // so it splits the edge in two.
                const i128 t = i128(s.x - p.x) * (q.x - p.x) + i128(s.y - p.y) * (q.y - p.y);
                if (t > 0 && t < len) on.push_back({t, s});
            }
            // Neighbours in this order are the pieces the triangulation should contain.
            std::sort(on.begin(), on.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            for (size_t j = 0; j + 1 < on.size(); ++j) {
                // Counts over all rings together, so an edge shared by a hole and the outer ring
                // ends up even, like one that a ring runs twice.
                ++constraints[Key(on[j].second, on[j + 1].second)];
            }
        }
    for (const auto& [key, count] : constraints) {
        if (count % 2 == 0) continue;
        EXPECT_TRUE(uses.count(key)) << "ring edge (" << std::get<0>(key) << ", " << std::get<1>(key) << ")-("
                                         << std::get<2>(key) << ", " << std::get<3>(key) << ") missing";
    }

    // (d) unconstrained edges are interior and locally Delaunay.
    for (const auto& [key, u] : uses) {
        // A ring edge has to be kept even where a Delaunay triangulation would flip it, so it is
        // exempt from the test below.
        if (constraints.count(key)) continue;
        // An edge with one user lies on the border of the covered area, and that border may
        // consist of ring edges only.
        ASSERT_EQ(u.count, 2) << "boundary of the triangulation is not a ring edge";
        const TriTriangle& t = tris[u.tri[0]];
        // Tests the second triangle's opposite corner against the first one's circle. Zero is
        // accepted: with four points on one circle either diagonal is right.
        EXPECT_LE(InCircle(ToP(t.points[0]), ToP(t.points[1]), ToP(t.points[2]), u.apex[1]), 0)
            << "edge (" << std::get<0>(key) << ", " << std::get<1>(key) << ")-(" << std::get<2>(key) << ", "
            << std::get<3>(key) << ") is not locally Delaunay";
    }
}

// Prints a contour in readable form, so that a failing random case can be copied into a test of
// its own.
std::string Describe(const TriPolygon& poly) {
    std::string s = "outer";
    auto ring = [&](const std::vector<TriPoint>& r) {
        for (const TriPoint& p : r) s += " (" + std::to_string(int64_t(p.x)) + "," + std::to_string(int64_t(p.y)) + ")";
    };
    ring(poly.points);
    for (const TriPolygon& h : poly.holes) {
        s += " | hole";
        ring(h.points);
    }
    return s;
}

// Lets the tests write contours as whole numbers. Each hole becomes a TriPolygon of its own with
// no inner holes.
TriPolygon Poly(std::vector<P> outer, std::vector<std::vector<P>> holes = {}) {
    TriPolygon poly;
    for (const P& p : outer) poly.points.push_back(ToT(p));
    for (const auto& h : holes) {
        TriPolygon hp;
        for (const P& p : h) hp.points.push_back(ToT(p));
        poly.holes.push_back(hp);
    }
    return poly;
}

std::vector<TriTriangle> TriangulateToVector(const TriPolygon& poly) {
    std::vector<TriTriangle> out;
    Triangulate(poly, out);
    return out;
}

// ---------------------------------------------------------------------------------------------

TEST(Triangulator, RectangleGivesTwoTriangles) {
    const TriPolygon poly = Poly({{0, 0}, {1000000, 0}, {1000000, 3000000}, {0, 3000000}});
    const auto tris = TriangulateToVector(poly);
    // A ring of n corners without holes splits into n - 2 triangles, here 4 - 2.
    EXPECT_EQ(tris.size(), 2u);
    ExpectValid(poly, tris, "rectangle");
}

TEST(Triangulator, AppendsWithoutTouchingEarlierTriangles) {
    // A triangle that belongs to no polygon in this test, there to show that output is added after
    // it: 1 + 2 = 3.
    std::vector<TriTriangle> out(1, TriTriangle{{{7, 7}, {8, 7}, {7, 8}}});
    Triangulate(Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].points[1].x, 8);
}

TEST(Triangulator, ClockwiseInputGivesCounterClockwiseTriangles) {
    // Both rings run against the usual direction, outer clockwise and hole counter-clockwise.
    // ExpectValid still demands positive triangles, so the direction of the input must not leak
    // into the output.
    const TriPolygon poly = Poly({{0, 0}, {0, 40}, {30, 50}, {60, 40}, {60, 0}}, {{{20, 10}, {40, 10}, {30, 30}}});
    ExpectValid(poly, TriangulateToVector(poly), "clockwise outer, counter-clockwise hole");
}

struct ValidCase {
    const char* name;
    TriPolygon poly;
};

std::vector<P> CirclePoints(int64_t r, int64_t cx, int64_t cy) {
    // Every lattice point on the circle: a worst case of cocircular points.
    std::vector<std::pair<double, P>> pts;
    for (int64_t x = -r; x <= r; ++x) {
        const int64_t y2 = r * r - x * x;
        // The square root is just a guess to be rounded; the integer test yy * yy == y2 below
        // decides whether the point is really on the circle. Radius 5 keeps 12 points, among them
        // (5, 0), (3, 4) and (4, 3).
        const int64_t y = int64_t(std::llround(std::sqrt(double(y2))));
        for (int64_t yy : {y, -y})
            if (yy * yy == y2) pts.push_back({std::atan2(double(yy), double(x)), {cx + x, cy + yy}});
    }
    // Sorting by angle turns the points into a counter-clockwise ring.
    std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<P> ring;
    // Where y is 0 both signs give the same point at the same angle. The copies are neighbours
    // after sorting, so comparing with the last one kept removes them, and the line after the loop
    // deals with a copy across the seam.
    for (const auto& p : pts)
        if (ring.empty() || !(ring.back() == p.second)) ring.push_back(p.second);
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

// Contours that are legal but awkward. Each one must be accepted and then pass ExpectValid;
// contours that must be refused are kept in a separate table.
std::vector<ValidCase> ValidCases() {
    std::vector<ValidCase> cases;
    // Four distinct corners are left once the repeats are dropped, including the last point that
    // closes the ring.
    cases.push_back({"repeated consecutive and closing points",
                     Poly({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {10, 10}, {0, 10}, {0, 0}})});
    cases.push_back({"collinear runs on every edge",
                     Poly({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}, {30, 20}, {20, 20}, {10, 20}, {0, 20}, {0, 10}},
                          {{{10, 5}, {15, 5}, {20, 5}, {20, 15}, {10, 15}, {10, 10}}})});
    // The outer ring already has (0, 50) as a vertex. The next case uses the same hole without
    // that vertex, so there the edge has to be split.
    cases.push_back({"hole touching the outer ring at a vertex",
                     Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}, {{{0, 50}, {30, 40}, {30, 60}}})});
    cases.push_back({"hole vertex on the middle of an outer edge",
                     Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{{0, 50}, {30, 40}, {30, 60}}})});
    // Hole 1 touches the middle of hole 0's long lower edge, and hole 2 sits so close below that
    // edge that the edge must be forced through other triangles before it meets that vertex.
    cases.push_back({"forced edge meeting a vertex on it",
                     Poly({{0, 0}, {100, 0}, {100, 60}, {0, 60}},
                          {{{10, 30}, {90, 30}, {50, 50}}, {{50, 30}, {45, 20}, {55, 20}}, {{28, 28}, {32, 28}, {30, 29}}})});
    cases.push_back({"two holes touching at a vertex",
                     Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                          {{{20, 40}, {50, 50}, {20, 60}}, {{50, 50}, {80, 40}, {80, 60}}})});
    cases.push_back({"holes touching each other and the outer ring in a chain",
                     Poly({{0, 0}, {90, 0}, {90, 30}, {0, 30}},
                          {{{0, 30}, {10, 10}, {20, 20}}, {{20, 20}, {40, 10}, {45, 20}}, {{45, 20}, {80, 5}, {90, 30}}})});
    // The corner (10, 10) is visited twice and the inside is two separate 10 by 10 squares, so the
    // area is 200.
    cases.push_back({"ring touching itself: two squares sharing a corner",
                     Poly({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}})});
    cases.push_back({"ring touching itself around a notch wound the other way",
                     Poly({{0, 0}, {30, 0}, {30, 30}, {15, 30}, {20, 20}, {10, 20}, {15, 30}, {0, 30}})});
    // The diamond's tips (30, 0) and (30, 20) lie on the bottom and the top edge, which leaves a
    // left and a right part joined by nothing but points.
    cases.push_back({"hole cutting the region in two by touching the outer ring twice",
                     Poly({{0, 0}, {60, 0}, {60, 20}, {0, 20}}, {{{30, 0}, {40, 10}, {30, 20}, {20, 10}}})});
    cases.push_back({"comb of one-unit slits a million units long",
                     Poly({{0, 0}, {7, 0}, {7, 1000000}, {6, 1000000}, {6, 1}, {5, 1}, {5, 1000000}, {4, 1000000},
                           {4, 1}, {3, 1}, {3, 1000000}, {2, 1000000}, {2, 1}, {1, 1}, {1, 1000000}, {0, 1000000}})});
    // Twenty million units wide and one unit high: a tiny rounding error in an orientation test
    // would make it flat or turn it over.
    cases.push_back({"sliver", Poly({{-10000000, 0}, {10000000, 0}, {0, 1}})});
    cases.push_back({"nearly collinear fan",
                     Poly({{-10000000, -3}, {-5000000, -1}, {0, 0}, {5000000, -1}, {10000000, -3}, {0, 2}})});
    // The outer corners use the largest coordinate that is accepted; one more, 536870913, is among
    // the refused cases. The hole comes within one unit of each side.
    cases.push_back({"coordinates at the limit",
                     Poly({{-536870912, -536870912}, {536870912, -536870912}, {536870912, 536870912},
                           {-536870912, 536870912}},
                          {{{-536870911, 0}, {0, -536870911}, {536870911, 0}, {0, 536870911}}})});
    cases.push_back({"cocircular lattice points around a hole",
                     Poly(CirclePoints(5525, 0, 0), {{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}})});
    // 972 exactly cocircular points near the corner of the coordinate range: the floating-point
    // in-circle filter cannot decide them, the exact fallback must.
    cases.push_back({"cocircular points of a huge circle far from the origin",
                     Poly(CirclePoints(4005625, -530000000, 530000000),
                          {{{-530001000, 530000000}, {-530000000, 529999000}, {-529999000, 530000000}}})});
    {
        // A lattice of square holes: every gap is a cocircular quad.
        std::vector<std::vector<P>> holes;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                // Squares of side 10 start every 20 units, so the gaps are as wide as the holes.
                // The last one ends at 160, ten units inside the outer edge at 170.
                const int64_t x = 10 + 20 * i, y = 10 + 20 * j;
                holes.push_back({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}});
            }
        cases.push_back({"lattice of square holes", Poly({{0, 0}, {170, 0}, {170, 170}, {0, 170}}, holes)});
    }
    return cases;
}

TEST(Triangulator, AdversarialContours) {
    for (const ValidCase& c : ValidCases()) {
        std::vector<TriTriangle> tris;
        try {
            Triangulate(c.poly, tris);
        } catch (const TriangulationError& e) {
            // Records the failure and goes on, so one refused contour does not hide the results of
            // the others.
            ADD_FAILURE() << c.name << ": " << e.what();
            continue;
        }
        ExpectValid(c.poly, tris, c.name);
    }
}

TEST(Triangulator, HoleEqualToTheOuterRingLeavesNothing) {
    // Even-odd: every edge is used twice, so nothing is inside.
    std::vector<TriTriangle> out;
    Triangulate(Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}), out);
    EXPECT_TRUE(out.empty());
}

// ---------------------------------------------------------------------------------------------
// Random polygons with holes

struct Gen {
    // Shared by all the helpers below, so every draw shifts what follows. Adding or removing one
    // changes all later polygons of a test, even with the same seed.
    std::mt19937_64 rng;
    explicit Gen(uint64_t seed) : rng(seed) {}
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    // Both ends are included, so Int(0, 1) is a coin toss.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Star-shaped around (cx, cy), radii in [rMin, rMax], angular gaps below twice the mean.
    std::vector<P> Star(double cx, double cy, double rMin, double rMax, int count) {
        std::vector<P> r;
        const double offset = Uniform(0, 6.283185307179586);
        for (int i = 0; i < count; ++i) {
            // The shift of at most 0.45 of a step keeps the angles in rising order, with gaps
            // between 0.1 and 1.9 steps. A ring whose angles rise around its centre does not cross
            // itself.
            const double a = offset + (i + Uniform(-0.45, 0.45)) * 6.283185307179586 / count;
            const double rad = Uniform(rMin, rMax);
            r.push_back({int64_t(std::llround(cx + rad * std::cos(a))), int64_t(std::llround(cy + rad * std::sin(a)))});
        }
        // Half of the rings run clockwise, so both directions are tried for outer rings and holes.
        if (Int(0, 1)) std::reverse(r.begin(), r.end());
        return r;
    }

    // Inserts exact collinear points into some edges (coordinates are multiples of 6 first).
    void AddCollinear(std::vector<P>& ring) {
        std::vector<P> out;
        for (size_t i = 0; i < ring.size(); ++i) {
            const P p = ring[i], q = ring[(i + 1) % ring.size()];
            out.push_back(p);
            // About one edge in four receives extra points; the others pass through unchanged.
            if (Int(0, 3) != 0) continue;
            const int parts = Int(2, 6);
            for (int k = 1; k < parts; ++k)
                if (Int(0, 2) != 0) out.push_back({p.x + (q.x - p.x) * k / parts, p.y + (q.y - p.y) * k / parts});
        }
        ring = out;
    }

    TriPolygon PolygonWithHoles(bool collinear) {
        // Drawn evenly in the logarithm, so small sizes near 30000 are as common as sizes near ten
        // million.
        const double R = std::exp(Uniform(std::log(3e4), std::log(1e7)));
        const double cx = Uniform(-1e7, 1e7), cy = Uniform(-1e7, 1e7);
        const int n = Int(8, 120);
        std::vector<P> outer = Star(cx, cy, 0.7 * R, R, n);
        // The outer star contains this disc (gaps stay below 4*pi/n), less a margin for rounding.
        const double safe = 0.7 * R * std::cos(2 * 3.141592653589793 / n) - 10;
        std::vector<std::vector<P>> holes;
        std::vector<std::tuple<double, double, double>> discs;
        const int holeCount = Int(0, 10);
        // The number of attempts is limited because a random disc often collides with earlier
        // ones. A polygon may therefore end up with fewer holes than were drawn.
        for (int attempt = 0; attempt < 60 && int(holes.size()) < holeCount; ++attempt) {
            const double hr = Uniform(0.04, 0.2) * R;
            if (hr >= safe) continue;
            // The square root spreads the centres evenly over the disc's area; without it they
            // would crowd in the middle. The distance stays below safe - hr, so the hole's whole
            // disc stays inside.
            const double a = Uniform(0, 6.283185307179586), d = std::sqrt(Uniform(0, 1)) * (safe - hr);
            const double hx = cx + d * std::cos(a), hy = cy + d * std::sin(a);
            bool clear = true;
            // Discs must keep 10 units more than the sum of their radii between centres, which
            // leaves room for rounding the vertices to whole numbers.
            for (const auto& [ox, oy, orad] : discs)
                if (std::hypot(hx - ox, hy - oy) < hr + orad + 10) clear = false;
            if (!clear) continue;
            discs.push_back({hx, hy, hr});
            // The star's radii reach at most hr, so discs that are apart mean holes that are
            // apart.
            holes.push_back(Star(hx, hy, 0.5 * hr, hr, Int(3, 16)));
        }
        if (collinear) {
            // Outer ring and holes are scaled alike, so they keep their places relative to each
            // other. The largest value is about (1e7 + 1e7) * 6 = 1.2e8, well inside the accepted
            // range.
            for (P& p : outer) p = {p.x * 6, p.y * 6};
            AddCollinear(outer);
            for (auto& h : holes) {
                for (P& p : h) p = {p.x * 6, p.y * 6};
                AddCollinear(h);
            }
        }
        return Poly(outer, holes);
    }

    // A box whose disc-shaped holes touch the box's edges and each other at single shared vertices,
    // as digging next to the chunk border or beside an earlier cut leaves them.
    TriPolygon BoxWithTouchingHoles() {
        // Width can reach 2e7 and height three times that. With the corner at up to 2e7,
        // coordinates stay below about 8e7.
        const double W = std::exp(Uniform(std::log(2e5), std::log(2e7))), H = W * Uniform(0.5, 3);
        const double x0 = Uniform(-2e7, 2e7), y0 = Uniform(-2e7, 2e7);
        struct Disc {
            double x, y, r;
            std::vector<double> touches;  // angles of shared vertices
            std::vector<P> shared;
        };
        std::vector<Disc> discs;
        // Touching points are gathered by side, because each has to become a vertex of the box
        // outline as well as of its hole.
        std::vector<std::pair<double, P>> onEdge[4];  // bottom, right, top, left: position along, point
        const int want = Int(1, 12);
        for (int attempt = 0; attempt < 200 && int(discs.size()) < want; ++attempt) {
            Disc d{0, 0, Uniform(0.03, 0.15) * std::min(W, H), {}, {}};
            // If touching another disc is drawn while there is none yet, the last branch places a
            // free disc instead.
            const int mode = Int(0, 2);  // free, touching the box, touching another disc
            int other = -1, side = -1;
            double angle = 0;
            if (mode == 2 && !discs.empty()) {
                other = Int(0, int(discs.size()) - 1);
                angle = Uniform(0, 6.283185307179586);
                const Disc& o = discs[other];
                // The centres are put exactly one sum of radii apart in the chosen direction, so
                // the two circles meet in a single point.
                d.x = o.x + (o.r + d.r) * std::cos(angle);
                d.y = o.y + (o.r + d.r) * std::sin(angle);
            } else if (mode == 1) {
                side = Int(0, 3);
                // Keeps at least one and a half radii from both corners, so a disc touches the
                // side it was meant for and no other. Odd sides are the vertical ones and run
                // along the height.
                const double along = Uniform(d.r * 1.5, (side % 2 ? H : W) - d.r * 1.5);
                const double px[4] = {x0 + along, x0 + W - d.r, x0 + along, x0 + d.r};
                const double py[4] = {y0 + d.r, y0 + along, y0 + H - d.r, y0 + along};
                d.x = px[side];
                d.y = py[side];
            } else {
                d.x = Uniform(x0 + d.r * 1.2, x0 + W - d.r * 1.2);
                d.y = Uniform(y0 + d.r * 1.2, y0 + H - d.r * 1.2);
            }
            // Requires 50 units of room at every side except the touched one, where the limit lies
            // 1 unit outside so that rounding in the tangent position does not reject the disc.
            if (d.x - d.r < x0 + (side == 3 ? -1 : 50) || d.x + d.r > x0 + W - (side == 1 ? -1 : 50) ||
                d.y - d.r < y0 + (side == 0 ? -1 : 50) || d.y + d.r > y0 + H - (side == 2 ? -1 : 50))
                continue;
            bool clear = true;
            // The disc being touched is left out, since the distance to it is the sum of the radii
            // and would fail the test.
            for (int j = 0; j < int(discs.size()); ++j)
                if (j != other && std::hypot(d.x - discs[j].x, d.y - discs[j].y) < d.r + discs[j].r + 50) clear = false;
            if (!clear) continue;
            if (other >= 0) {
                const Disc& o = discs[other];
                // Rounded once and then given to both discs, so the two holes share precisely the
                // same vertex. Rounding it separately from each centre could give points one unit
                // apart.
                const P t{std::llround(o.x + o.r * std::cos(angle)), std::llround(o.y + o.r * std::sin(angle))};
                bool crowded = false;  // keep shared vertices of one disc well apart
                // The remainder folds the difference into half a turn either way, so angles such
                // as 0.1 and 6.2 count as close neighbours.
                for (double a : o.touches) crowded = crowded || std::fabs(std::remainder(a - angle, 6.283185307179586)) < 0.6;
                if (crowded) continue;
                // Stored after the last rejection, so a disc that is thrown away leaves no vertex
                // behind on its neighbour. Seen from the new disc the same point lies half a turn
                // away.
                discs[other].touches.push_back(angle);
                discs[other].shared.push_back(t);
                d.touches.push_back(angle + 3.141592653589793);
                d.shared.push_back(t);
            }
            if (side >= 0) {
                const double a[4] = {-1.5707963267948966, 0, 1.5707963267948966, 3.141592653589793};
                // One coordinate is taken from the rounded side of the box and the other from the
                // disc's centre, so the point lies exactly on the box edge.
                const P t{side == 1 ? std::llround(x0 + W) : side == 3 ? std::llround(x0) : std::llround(d.x),
                          side == 0 ? std::llround(y0) : side == 2 ? std::llround(y0 + H) : std::llround(d.y)};
                d.touches.push_back(a[side]);
                d.shared.push_back(t);
                // The sort key is the position along the side: y on the right and left, x on the
                // bottom and top.
                onEdge[side].push_back({side % 2 ? double(t.y) : double(t.x), t});
            }
            discs.push_back(d);
        }
        // The box, with the touching points on its edges, counter-clockwise.
        const P c0{std::llround(x0), std::llround(y0)}, c1{std::llround(x0 + W), std::llround(y0)};
        const P c2{std::llround(x0 + W), std::llround(y0 + H)}, c3{std::llround(x0), std::llround(y0 + H)};
        std::vector<P> outer{c0};
        // The corner that ends each side. The fourth repeats the starting corner and is not added
        // again.
        const P corners[4] = {c1, c2, c3, c0};
        for (int s = 0; s < 4; ++s) {
            auto& e = onEdge[s];
            // Walking counter-clockwise, the bottom and right sides run upward in their coordinate
            // and the top and left sides downward, so the order is reversed for the last two.
            std::sort(e.begin(), e.end(), [&](const auto& a, const auto& b) {
                return s < 2 ? a.first < b.first : a.first > b.first;
            });
            for (const auto& [along, t] : e) outer.push_back(t);
            if (s < 3) outer.push_back(corners[s]);
        }
        std::vector<std::vector<P>> holes;
        for (const Disc& d : discs) {
            std::vector<std::pair<double, P>> pts;
            // Shared vertices enter first, with angles folded into the same range as the random
            // ones, so one sort puts them all in order.
            for (size_t k = 0; k < d.shared.size(); ++k)
                pts.push_back({std::remainder(d.touches[k], 6.283185307179586), d.shared[k]});
            const int count = Int(3, 14);
            for (int k = 0; k < count; ++k) {
                const double a = std::remainder((k + Uniform(-0.3, 0.3)) * 6.283185307179586 / count, 6.283185307179586);
                bool near = false;  // leave room around shared vertices
                // Drops a random vertex within 0.25 radians of a shared one, which keeps the
                // hole's edges clear of whatever touches there.
                for (double t : d.touches) near = near || std::fabs(std::remainder(a - t, 6.283185307179586)) < 0.25;
                if (near) continue;
                // At most 0.9 of the radius, so the shared vertices alone reach the circle. Other
                // vertices stay inside it and the hole cannot meet its neighbour a second time.
                const double r = Uniform(0.5, 0.9) * d.r;
                pts.push_back({a, {std::llround(d.x + r * std::cos(a)), std::llround(d.y + r * std::sin(a))}});
            }
            // Rising angle around the centre again gives a ring that does not cross itself.
            std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<P> ring;
            for (const auto& p : pts) ring.push_back(p.second);
            if (Int(0, 1)) std::reverse(ring.begin(), ring.end());
            holes.push_back(ring);
        }
        if (Int(0, 1)) std::reverse(outer.begin(), outer.end());
        return Poly(outer, holes);
    }
};

TEST(Triangulator, RandomPolygonsWithHoles) {
    Gen gen(12345);
    Triangulator triangulator;
    for (int i = 0; i < 500; ++i) {
        // Odd cases get extra points along their edges and even ones do not, so the 500 cases
        // split evenly. One Triangulator serves all of them, which also tests its reuse.
        const TriPolygon poly = gen.PolygonWithHoles(i % 2 == 1);
        std::vector<TriTriangle> tris;
        try {
            triangulator.Triangulate(poly, tris);
        } catch (const TriangulationError& e) {
            FAIL() << "case " << i << ": " << e.what();
        }
        ExpectValid(poly, tris, "random case " + std::to_string(i));
        // Stops at the first broken case, as an ASSERT inside ExpectValid does not end this loop.
        if (HasFatalFailure()) return;
    }
}

TEST(Triangulator, RandomHolesTouchingEachOtherAndTheBorder) {
    Gen gen(4242);
    Triangulator triangulator;
    int borderTouches = 0, holeTouches = 0;
    for (int i = 0; i < 400; ++i) {
        const TriPolygon poly = gen.BoxWithTouchingHoles();
        // The box alone has four points, so more than four means that some hole touches its
        // border.
        borderTouches += int(poly.points.size()) > 4;
        // Remembers the first hole that owns each vertex. Meeting the same point again under
        // another hole number shows that two holes touch; a repeat within one hole does not count.
        std::map<P, int> owner;
        bool shared = false;
        for (size_t h = 0; h < poly.holes.size(); ++h)
            for (const TriPoint& t : poly.holes[h].points) {
                const auto [it, added] = owner.try_emplace(ToP(t), int(h));
                shared = shared || (!added && it->second != int(h));
            }
        holeTouches += shared;
        std::vector<TriTriangle> tris;
        try {
            triangulator.Triangulate(poly, tris);
        } catch (const TriangulationError& e) {
            FAIL() << "case " << i << ": " << e.what() << "\n" << Describe(poly);
        }
        ExpectValid(poly, tris, "touching case " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    // The generator really makes both kinds of touching.
    EXPECT_GT(borderTouches, 100);
    EXPECT_GT(holeTouches, 100);
}

TEST(Triangulator, ReusedObjectMatchesFreshOneAfterErrors) {
    Gen gen(777);
    Triangulator reused;
    // The outline crosses itself, which is found only while working on it and not by a simple
    // check of the points, so the object is interrupted with its buffers in use.
    const TriPolygon bad = Poly({{0, 0}, {20, 0}, {20, 10}, {10, -10}, {0, 20}});
    for (int i = 0; i < 40; ++i) {
        const TriPolygon poly = gen.PolygonWithHoles(i % 3 == 0);
        std::vector<TriTriangle> a, b;
        reused.Triangulate(poly, a);
        Triangulate(poly, b);
        ASSERT_EQ(a.size(), b.size());
        // Compares corner by corner with a fresh object, so the order of triangles and of their
        // corners has to match, not just the area covered.
        for (size_t t = 0; t < a.size(); ++t)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(a[t].points[k].x, b[t].points[k].x);
                EXPECT_EQ(a[t].points[k].y, b[t].points[k].y);
            }
        std::vector<TriTriangle> junk;
        // Comes at the end of the pass, so from the second round on the reused object starts from
        // the state that an error left behind.
        EXPECT_THROW(reused.Triangulate(bad, junk), TriangulationError);
        EXPECT_TRUE(junk.empty());
    }
}

// Garbage on a tiny grid: duplicates, collinear overlaps, touching and crossing everywhere. Each
// polygon is either refused with TriangulationError or triangulated correctly.
TEST(Triangulator, SmallGridGarbageIsRefusedOrCorrect) {
    Gen gen(99);
    Triangulator triangulator;
    int accepted = 0, refused = 0;
    for (int i = 0; i < 20000; ++i) {
        // Coordinates run from 0 to span, which gives grids from 3 by 3 to 7 by 7 points. So few
        // places make coincidences the normal case.
        const int span = gen.Int(2, 6);
        auto ring = [&](int count) {
            std::vector<P> r;
            for (int k = 0; k < count; ++k) r.push_back({gen.Int(0, span), gen.Int(0, span)});
            return r;
        };
        std::vector<std::vector<P>> holes;
        const int holeCount = gen.Int(0, 2);
        for (int h = 0; h < holeCount; ++h) holes.push_back(ring(gen.Int(3, 5)));
        const TriPolygon poly = Poly(ring(gen.Int(3, 9)), holes);
        std::vector<TriTriangle> tris;
        try {
            triangulator.Triangulate(poly, tris);
        } catch (const TriangulationError&) {
            // Refusal is a correct outcome here. Other exception types are not caught and fail the
            // test.
            ++refused;
            continue;
        }
        ++accepted;
        ExpectValid(poly, tris, "grid case " + std::to_string(i) + ": " + Describe(poly));
        // Also stops on the softer EXPECT failures, so one fault does not print thousands of
        // reports.
        if (HasFailure()) return;
    }
    // Both outcomes occur, so the test exercises both.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}

// ---------------------------------------------------------------------------------------------
// Refused input

struct BadCase {
    const char* name;
    TriPolygon poly;
    // Fragments rather than the whole text, so the wording around them may change. The second one
    // checks that the error names the right ring or point.
    const char* message;  // expected fragments of the error
    const char* contour;
};

// Spoils the third corner of a square, which is why the expected messages name outer ring point 2.
TriPolygon WithPoint(TriPoint bad) {
    TriPolygon p = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    p.points[2] = bad;
    return p;
}

TEST(Triangulator, RefusesBadContours) {
    TriPolygon nested = Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}});
    // The inner triangle is a sound contour in a sensible place, so the nesting itself is the one
    // reason to refuse it.
    nested.holes[0].holes.push_back(Poly({{40, 40}, {60, 40}, {60, 60}}));
    // Similar shapes separate the checks. The bow tie's two loops wind opposite ways and cancel,
    // -100 + 100 = 0, so it is reported as zero area before any crossing; the lopsided outline has
    // area left and is reported as crossing.
    const std::vector<BadCase> cases = {
        {"empty", TriPolygon{}, "fewer than 3 distinct points", "outer ring"},
        {"two points", Poly({{0, 0}, {5, 5}}), "fewer than 3 distinct points", "outer ring"},
        {"three points, two repeated", Poly({{0, 0}, {5, 5}, {5, 5}, {0, 0}}), "fewer than 3 distinct points",
         "outer ring"},
        {"collinear outer ring", Poly({{0, 0}, {5, 5}, {10, 10}}), "zero area", "outer ring"},
        {"back-and-forth ring", Poly({{0, 0}, {10, 0}, {0, 0}, {10, 0}}), "zero area", "outer ring"},
        {"bow tie", Poly({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), "zero area", "outer ring"},
        {"self-crossing outer ring", Poly({{0, 0}, {20, 0}, {20, 10}, {10, -10}, {0, 20}}), "crosses", "outer ring"},
        {"zero-area hole", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {4, 4}, {6, 6}}}), "zero area",
         "hole 0"},
        {"hole with two points", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{2, 2}, {4, 4}}}),
         "fewer than 3 distinct points", "hole 0"},
        {"hole crossing the outer ring", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{5, 5}, {15, 5}, {15, 6}}}),
         "crosses", "hole 0"},
        {"holes crossing each other",
         Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}},
              {{{10, 10}, {50, 10}, {50, 50}, {10, 50}}, {{40, 40}, {80, 40}, {80, 80}, {40, 80}}}),
         "crosses", "hole"},
        {"hole outside the outer ring", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{{20, 20}, {30, 20}, {30, 30}}}),
         "not inside the outer ring", "hole 0"},
        {"hole inside another hole",
         Poly({{0, 0}, {100, 0}, {100, 100}, {0, 100}},
              {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{40, 40}, {60, 40}, {60, 60}}}),
         "hole 0 overlaps hole 1", "hole 0"},
        {"twisted figure eight", Poly({{0, 0}, {10, 10}, {30, 30}, {30, -10}, {10, 10}, {0, 20}}),
         "overlaps itself", "outer ring"},
        {"ring looping twice", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}),
         "overlaps itself", "outer ring"},
        // The outer ring crosses itself at (1, 1), a vertex only because the hole has it; the hole
        // then cancels the doubly covered part, so only the ring's own winding shows the fault.
        {"ring crossing itself at another ring's vertex",
         Poly({{0, 2}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 2}}, {{{2, 2}, {0, 2}, {1, 1}, {2, 0}}}), "overlaps itself",
         "outer ring"},
        {"hole with holes", nested, "has holes of its own", "hole 0"},
        {"NaN", WithPoint({std::nan(""), 10}), "non-finite", "outer ring point 2"},
        {"infinity", WithPoint({10, HUGE_VAL}), "non-finite", "outer ring point 2"},
        {"half unit", WithPoint({10.5, 10}), "non-integral", "outer ring point 2"},
        {"beyond the range", WithPoint({536870913, 10}), "beyond", "outer ring point 2"},
        {"far beyond the range", WithPoint({1e300, 10}), "beyond", "outer ring point 2"},
    };
    for (const BadCase& c : cases) {
        std::vector<TriTriangle> out;
        try {
            Triangulate(c.poly, out);
            // Reached only when no error was thrown, so a bad contour that is accepted counts as a
            // failure.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const TriangulationError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.contour), std::string::npos) << c.name << ": " << what;
        }
        // A refused contour must leave no triangles behind, even when the fault is found late.
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

}  // namespace
}  // namespace burrow
