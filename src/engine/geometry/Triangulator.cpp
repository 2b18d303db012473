// Incremental Delaunay (Bowyer-Watson with ghost triangles over the convex hull, points in a
// randomised Z-order), then ring edges forced in by flips and re-legalised, then a flood from the
// ghosts counts each triangle's winding (+1 per outer ring, -1 per hole) and keeps those at 1.
// Every step is exact on integer coordinates.
#include "engine/geometry/Triangulator.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/geometry/Headroom.h"

namespace burrow {
namespace {

using i128 = __int128;

// The vertex at infinity: every hull edge has a ghost triangle joining it to this vertex, so the
// mesh is closed and hull insertions need no special cases.
constexpr int kGhost = -1;
constexpr int kDead = -2;  // v[0] of a freed triangle slot

constexpr int kUnvisited = INT32_MIN;

struct Pt {
    int64_t x, y;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

struct Tri {
    int v[3];        // counter-clockwise; a ghost has exactly one kGhost corner
    int n[3];        // n[k]: neighbour across edge k = (v[k+1], v[k+2])
    int w[3];        // winding of this triangle minus that of neighbour k (ring edges only)
    bool fixed[3];   // edge k is a ring edge: never flipped
};

struct EdgeRef {
    int u, v;
};

inline int Next(int k) { return k == 2 ? 0 : k + 1; }
inline int Prev(int k) { return k == 0 ? 2 : k - 1; }

// Exact: coordinate differences stay below 2^30, so products fit 63 bits.
inline int64_t Orient(const Pt& a, const Pt& b, const Pt& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

inline int64_t Dot(const Pt& o, const Pt& a, const Pt& b) {
    return (a.x - o.x) * (b.x - o.x) + (a.y - o.y) * (b.y - o.y);
}

// Exact in-circle sign. Lifts and 2x2 minors are below 2^62, each product below 2^123.
[[gnu::noinline]] int InCircleExact(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
    const int64_t adx = a.x - d.x, ady = a.y - d.y;
    const int64_t bdx = b.x - d.x, bdy = b.y - d.y;
    const int64_t cdx = c.x - d.x, cdy = c.y - d.y;
    const int64_t alift = adx * adx + ady * ady;
    const int64_t blift = bdx * bdx + bdy * bdy;
    const int64_t clift = cdx * cdx + cdy * cdy;
    const i128 det = i128(alift) * (bdx * cdy - cdx * bdy) + i128(blift) * (cdx * ady - adx * cdy) +
                     i128(clift) * (adx * bdy - bdx * ady);
    return (det > 0) - (det < 0);
}

// > 0 when d lies strictly inside the circle through the counter-clockwise a, b, c.
inline int InCircle(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
    // Differences are exact in double; the bound is Shewchuk's first-stage bound (about 10 ulps of
    // the permanent) with headroom, so a contracted multiply-add cannot defeat it.
    const double adx = double(a.x - d.x), ady = double(a.y - d.y);
    const double bdx = double(b.x - d.x), bdy = double(b.y - d.y);
    const double cdx = double(c.x - d.x), cdy = double(c.y - d.y);
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = 16.0 * 1.1102230246251565e-16 * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return InCircleExact(a, b, c, d);
}

// Z-order key of 16-bit grid coordinates.
uint32_t MortonIndex(uint32_t x, uint32_t y) {
    auto spread = [](uint32_t v) {
        v = (v | (v << 8)) & 0x00FF00FFu;
        v = (v | (v << 4)) & 0x0F0F0F0Fu;
        v = (v | (v << 2)) & 0x33333333u;
        v = (v | (v << 1)) & 0x55555555u;
        return v;
    };
    return spread(x) | (spread(y) << 1);
}

std::string PointText(const Pt& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%lld, %lld)", static_cast<long long>(p.x), static_cast<long long>(p.y));
    return buf;
}
std::string PointText(const TriPoint& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.17g, %.17g)", p.x, p.y);
    return buf;
}

}  // namespace

struct Triangulator::Impl {
    struct Ring {
        int begin, end;  // range in ringPts / ringVert
        int contour;     // -1 outer, else hole index
        i128 area2;      // signed doubled area
        int subBegin, subEnd;  // range in subEdges
    };
    struct Boundary {
        int u, v, outside;
    };

    // Input, after validation.
    std::vector<Pt> ringPts;
    std::vector<int> ringVert;  // ring point -> merged vertex
    std::vector<Ring> rings;
    std::vector<uint64_t> order, orderScratch;  // Z-order key << 32 | ring point
    std::vector<int> insertOrder;  // vertex ids in the order the Delaunay build takes them
    std::vector<uint8_t> roundOf;
    i128 expectedArea2 = 0;

    // Mesh.
    std::vector<Pt> pts;
    std::vector<Tri> tris;
    std::vector<int> freeTris;
    std::vector<int> vtri;  // some live triangle around each vertex
    std::vector<uint32_t> stamp;  // per triangle; marks of the pass numbered curStamp
    uint32_t curStamp = 0;
    std::vector<int> startOf;  // cavity boundary: vertex -> new triangle starting there
    std::vector<uint32_t> startStamp;
    int lastTri = 0;
    uint32_t rng = 1;

    // Scratch.
    std::vector<int> cavity, stack, queue;
    std::vector<Boundary> boundary;
    std::vector<EdgeRef> crossed, crossedNext, legal;
    std::vector<int> winding;  // per triangle: +1 inside the outer ring, -1 inside each hole
    std::vector<EdgeRef> subEdges;  // every ring's sub-edges, directed as the ring runs
    std::vector<int> ringStep;      // per triangle edge (3t + k): one ring's winding step
    std::vector<int> ringWinding;   // per triangle: that ring's winding
    std::vector<uint32_t> vertexStamp;
    bool ringStepDirty = false;

    void Run(const TriPolygon& polygon, std::vector<TriTriangle>& out);
    void Reserve(size_t points, size_t rings);

    // Input.
    void AddRing(const std::vector<TriPoint>& points, int contour);
    void MergeAndOrder();

    // Delaunay.
    void BuildDelaunay();
    int Alloc();
    void Free(int t);
    uint32_t NextStamp();
    bool IsGhost(const Tri& t) const { return t.v[0] < 0 || t.v[1] < 0 || t.v[2] < 0; }
    int GhostIndex(const Tri& t) const { return t.v[0] == kGhost ? 0 : t.v[1] == kGhost ? 1 : t.v[2] == kGhost ? 2 : -1; }
    int Locate(const Pt& p);
    bool InCavity(const Tri& t, const Pt& p) const;
    void InsertPoint(int vi);

    // Constraints.
    static int DirectedEdge(const Tri& t, int u, int v);
    static int Mirror(const Tri& t, int u, int v);
    bool FindEdge(int u, int v, int& t, int& k) const;
    void Flip(int t1, int k1);
    void InsertSegment(int a, int b, const Ring& ring, int pointIndex);
    int ForceEdge(int a, int b, const Ring& ring, int pointIndex, int t, int u, int v);
    void MarkConstraint(int a, int b, int step);
    void MarkEdge(int t, int k, int step);
    void Legalize();

    // Result.
    void Classify();
    void CheckRing(const Ring& ring);
    [[noreturn]] void ThrowCrossing(const Ring& ring, int pointIndex, int u, int v) const;
    [[noreturn]] void ThrowBadWinding() const;
    int RingWinding(const Tri& t, const Ring& r) const;
    [[noreturn]] static void Internal(const char* what);
    std::string ContourName(int contour) const;
};

// ---------------------------------------------------------------------------------------------
// Input

std::string Triangulator::Impl::ContourName(int contour) const {
    return contour < 0 ? std::string("outer ring") : "hole " + std::to_string(contour);
}

void Triangulator::Impl::Internal(const char* what) {
    throw TriangulationError(std::string("triangulation failed internally (") + what +
                             "); the input is probably degenerate in an unexpected way");
}

void Triangulator::Impl::AddRing(const std::vector<TriPoint>& points, int contour) {
    const int begin = int(ringPts.size());
    for (size_t j = 0; j < points.size(); ++j) {
        const TriPoint& p = points[j];
        const double c[2] = {p.x, p.y};
        for (double v : c) {
            const char* problem = nullptr;
            if (!std::isfinite(v))
                problem = "a non-finite coordinate";
            else if (std::fabs(v) > kTriMaxCoordinate)
                problem = "a coordinate beyond +-2^29";
            else if (v != std::floor(v))
                problem = "a non-integral coordinate";
            if (problem)
                throw TriangulationError(ContourName(contour) + " point " + std::to_string(j) + " " +
                                         PointText(p) + " has " + problem);
        }
        const Pt q{int64_t(p.x), int64_t(p.y)};
        if (int(ringPts.size()) > begin && ringPts.back() == q) continue;
        ringPts.push_back(q);
    }
    while (int(ringPts.size()) - begin > 1 && ringPts.back() == ringPts[begin]) ringPts.pop_back();
    const int end = int(ringPts.size());
    if (end - begin < 3)
        throw TriangulationError(ContourName(contour) + " has fewer than 3 distinct points (" +
                                 std::to_string(end - begin) + " after removing repeats)");
    i128 area2 = 0;
    for (int j = begin; j < end; ++j) {
        const Pt& a = ringPts[j];
        const Pt& b = ringPts[j + 1 < end ? j + 1 : begin];
        area2 += i128(a.x) * b.y - i128(b.x) * a.y;
    }
    if (area2 == 0) throw TriangulationError(ContourName(contour) + " has zero area");
    rings.push_back({begin, end, contour, area2, 0, 0});
    expectedArea2 += contour < 0 ? (area2 < 0 ? -area2 : area2) : (area2 < 0 ? area2 : -area2);
}

void Triangulator::Impl::MergeAndOrder() {
    const int count = int(ringPts.size());
    int64_t minX = ringPts[0].x, maxX = minX, minY = ringPts[0].y, maxY = minY;
    for (const Pt& p : ringPts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int64_t span = std::max<int64_t>(1, std::max(maxX - minX, maxY - minY));
    order.clear();
    const double scale = 65535.0 / double(span);
    for (int i = 0; i < count; ++i) {
        const Pt& p = ringPts[i];
        const uint32_t gx = std::min(65535u, uint32_t(double(p.x - minX) * scale));
        const uint32_t gy = std::min(65535u, uint32_t(double(p.y - minY) * scale));
        order.push_back((uint64_t(MortonIndex(gx, gy)) << 32) | uint32_t(i));
    }
    // Least-significant-digit radix sort on the 32-bit key, a byte per pass.
    Headroom(orderScratch, order.size());
    orderScratch.resize(order.size());
    for (int shift = 32; shift < 64; shift += 8) {
        size_t counts[257] = {};
        for (uint64_t item : order) ++counts[((item >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) counts[b + 1] += counts[b];
        for (uint64_t item : order) orderScratch[counts[(item >> shift) & 0xFF]++] = item;
        order.swap(orderScratch);
    }
    // Equal coordinates share a key; order each run of equal keys by coordinate to merge them.
    pts.clear();
    Headroom(ringVert, count);
    ringVert.resize(count);
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        while (j < order.size() && (order[j] >> 32) == (order[i] >> 32)) ++j;
        if (j - i > 1)
            std::sort(order.begin() + i, order.begin() + j, [this](uint64_t a, uint64_t b) {
                const Pt& p = ringPts[uint32_t(a)];
                const Pt& q = ringPts[uint32_t(b)];
                return p.x != q.x ? p.x < q.x : p.y < q.y;
            });
        for (size_t k = i; k < j; ++k) {
            const Pt& p = ringPts[uint32_t(order[k])];
            if (k == i || !(ringPts[uint32_t(order[k - 1])] == p)) pts.push_back(p);
            ringVert[uint32_t(order[k])] = int(pts.size()) - 1;
        }
        i = j;
    }

    // Biased randomised insertion order: each vertex joins a random round (round k holds about
    // n / 2^(k+1) of them), the rounds go from small to large and each runs in curve order (vertex
    // ids are). The randomness keeps cavities small even along the long runs of nearly cocircular
    // points that dug circles give; the curve order keeps walks short.
    const int n = int(pts.size());
    constexpr int kRounds = 16;
    int roundStart[kRounds + 1] = {};
    Headroom(roundOf, n);
    roundOf.resize(n);
    uint32_t state = 0x2545F491u;
    for (int i = 0; i < n; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int k = std::min(kRounds - 1, std::countr_one(state));
        roundOf[i] = uint8_t(kRounds - 1 - k);  // the rare deep rounds first
        ++roundStart[roundOf[i] + 1];
    }
    for (int k = 0; k < kRounds; ++k) roundStart[k + 1] += roundStart[k];
    Headroom(insertOrder, n);
    insertOrder.resize(n);
    for (int i = 0; i < n; ++i) insertOrder[roundStart[roundOf[i]]++] = i;
}

// ---------------------------------------------------------------------------------------------
// Delaunay triangulation of the merged points

int Triangulator::Impl::Alloc() {
    if (!freeTris.empty()) {
        const int t = freeTris.back();
        freeTris.pop_back();
        return t;
    }
    tris.push_back(Tri{});
    stamp.push_back(0);
    return int(tris.size()) - 1;
}

void Triangulator::Impl::Free(int t) {
    tris[t].v[0] = kDead;
    freeTris.push_back(t);
}

uint32_t Triangulator::Impl::NextStamp() {
    if (++curStamp == 0) {
        std::fill(stamp.begin(), stamp.end(), 0u);
        std::fill(startStamp.begin(), startStamp.end(), 0u);
        std::fill(vertexStamp.begin(), vertexStamp.end(), 0u);
        curStamp = 1;
    }
    return curStamp;
}

void Triangulator::Impl::BuildDelaunay() {
    const int n = int(pts.size());
    tris.clear();
    freeTris.clear();
    stamp.clear();  // new slots start at 0; curStamp only grows, so old marks never match
    Headroom(vtri, n);
    vtri.assign(n, -1);
    Headroom(startOf, n + 1);
    startOf.assign(n + 1, -1);
    Headroom(startStamp, n + 1);
    startStamp.assign(n + 1, 0);
    rng = 0x9E3779B9u;

    // First triangle: the first two points and the first point off their line.
    if (n < 3) Internal("fewer than 3 distinct points");
    const int* order = insertOrder.data();
    int third = -1;
    for (int i = 2; i < n; ++i)
        if (Orient(pts[order[0]], pts[order[1]], pts[order[i]]) != 0) {
            third = i;
            break;
        }
    if (third < 0) Internal("all points collinear");
    int a = order[0], b = order[1];
    const int c = order[third];
    if (Orient(pts[a], pts[b], pts[c]) < 0) std::swap(a, b);

    int ids[4];
    for (int& id : ids) id = Alloc();
    tris[ids[0]] = Tri{{a, b, c}, {-1, -1, -1}, {0, 0, 0}, {false, false, false}};
    tris[ids[1]] = Tri{{c, b, kGhost}, {-1, -1, -1}, {0, 0, 0}, {false, false, false}};
    tris[ids[2]] = Tri{{a, c, kGhost}, {-1, -1, -1}, {0, 0, 0}, {false, false, false}};
    tris[ids[3]] = Tri{{b, a, kGhost}, {-1, -1, -1}, {0, 0, 0}, {false, false, false}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (i == j) continue;
            for (int k = 0; k < 3; ++k) {
                const Tri& t = tris[ids[i]];
                if (DirectedEdge(tris[ids[j]], t.v[Prev(k)], t.v[Next(k)]) >= 0) tris[ids[i]].n[k] = ids[j];
            }
        }
    vtri[a] = vtri[b] = vtri[c] = ids[0];
    lastTri = ids[0];

    for (int i = 2; i < n; ++i)
        if (i != third) InsertPoint(order[i]);
}

// Visibility walk from the last new triangle. Returns a triangle whose circumcircle (for a ghost:
// the open half-plane beyond its hull edge) contains p: the real triangle holding p, or the ghost
// of a hull edge that sees p.
int Triangulator::Impl::Locate(const Pt& p) {
    int t = lastTri, from = -1;
    const size_t limit = tris.size() * 2 + 16;
    for (size_t step = 0; step < limit; ++step) {
        const Tri& T = tris[t];
        const int g = GhostIndex(T);
        if (g >= 0) {
            if (Orient(pts[T.v[Next(g)]], pts[T.v[Prev(g)]], p) > 0) return t;
            from = t;
            t = T.n[g];
            continue;
        }
        // Random first edge (the walk could cycle otherwise); the edge just crossed needs no test.
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        static constexpr int kFirst[4] = {0, 1, 2, 0};
        int e = kFirst[rng >> 30];
        int next = -1;
        for (int j = 0; j < 3; ++j, e = Next(e)) {
            if (T.n[e] == from) continue;
            if (Orient(pts[T.v[Next(e)]], pts[T.v[Prev(e)]], p) < 0) {
                next = T.n[e];
                break;
            }
        }
        if (next < 0) return t;
        from = t;
        t = next;
    }
    // The walk cannot cycle on a Delaunay mesh; scan anyway rather than trust that blindly.
    for (int i = 0; i < int(tris.size()); ++i) {
        const Tri& T = tris[i];
        if (T.v[0] == kDead) continue;
        const int g = GhostIndex(T);
        if (g >= 0) {
            if (Orient(pts[T.v[Next(g)]], pts[T.v[Prev(g)]], p) > 0) return i;
        } else if (Orient(pts[T.v[0]], pts[T.v[1]], p) >= 0 && Orient(pts[T.v[1]], pts[T.v[2]], p) >= 0 &&
                   Orient(pts[T.v[2]], pts[T.v[0]], p) >= 0) {
            return i;
        }
    }
    Internal("point location failed");
}

bool Triangulator::Impl::InCavity(const Tri& t, const Pt& p) const {
    const int g = GhostIndex(t);
    if (g < 0) return InCircle(pts[t.v[0]], pts[t.v[1]], pts[t.v[2]], p) > 0;
    // A ghost's circle is the open half-plane beyond its hull edge plus the open edge itself.
    const Pt& x = pts[t.v[Next(g)]];
    const Pt& y = pts[t.v[Prev(g)]];
    const int64_t o = Orient(x, y, p);
    if (o != 0) return o > 0;
    return Dot(x, p, y) > 0 && Dot(y, p, x) > 0;
}

void Triangulator::Impl::InsertPoint(int vi) {
    const Pt& p = pts[vi];
    const int start = Locate(p);
    const uint32_t s = NextStamp();

    cavity.clear();
    stack.clear();
    boundary.clear();
    stamp[start] = s;
    cavity.push_back(start);
    stack.push_back(start);
    while (!stack.empty()) {
        const int t = stack.back();
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            const int nb = tris[t].n[k];
            if (stamp[nb] == s) continue;
            if (InCavity(tris[nb], p)) {
                stamp[nb] = s;
                cavity.push_back(nb);
                stack.push_back(nb);
            } else {
                boundary.push_back({tris[t].v[Next(k)], tris[t].v[Prev(k)], nb});
            }
        }
    }

    // The cavity is a disk without inner vertices, star-shaped around p: every boundary edge plus p
    // makes a proper triangle.
    if (boundary.size() != cavity.size() + 2) Internal("cavity is not a disk");
    for (const Boundary& e : boundary)
        if (e.u >= 0 && e.v >= 0 && Orient(pts[e.u], pts[e.v], p) <= 0) Internal("cavity not star-shaped");

    for (int t : cavity) Free(t);
    stack.clear();  // reused: the new triangles
    for (const Boundary& e : boundary) {
        const int id = Alloc();
        Tri& T = tris[id];
        T = Tri{{e.u, e.v, vi}, {-1, -1, e.outside}, {0, 0, 0}, {false, false, false}};
        Tri& O = tris[e.outside];
        const int k = DirectedEdge(O, e.v, e.u);
        if (k < 0) Internal("cavity boundary lost its neighbour");
        O.n[k] = id;
        T.w[2] = -O.w[k];
        T.fixed[2] = O.fixed[k];
        const int key = e.u < 0 ? int(pts.size()) : e.u;
        startOf[key] = id;
        startStamp[key] = s;
        stack.push_back(id);
    }
    for (int id : stack) {
        Tri& T = tris[id];
        const int key = T.v[1] < 0 ? int(pts.size()) : T.v[1];
        if (startStamp[key] != s) Internal("cavity boundary is not a cycle");
        const int nb = startOf[key];
        T.n[0] = nb;            // edge (v, p)
        tris[nb].n[1] = id;     // edge (p, v) of the next one
        for (int c : T.v)
            if (c >= 0) vtri[c] = id;
    }
    lastTri = stack.back();
}

// ---------------------------------------------------------------------------------------------
// Constraints

int Triangulator::Impl::DirectedEdge(const Tri& t, int u, int v) {
    for (int k = 0; k < 3; ++k)
        if (t.v[Next(k)] == u && t.v[Prev(k)] == v) return k;
    return -1;
}

// Index of the edge u -> v that a neighbour is known to hold.
int Triangulator::Impl::Mirror(const Tri& t, int u, int v) {
    const int k = DirectedEdge(t, u, v);
    if (k < 0) Internal("neighbour does not share its edge");
    return k;
}

// Finds the triangle holding the directed edge u -> v by turning around u.
bool Triangulator::Impl::FindEdge(int u, int v, int& t, int& k) const {
    const int first = vtri[u];
    int cur = first;
    for (size_t guard = 0; guard <= tris.size(); ++guard) {
        const Tri& T = tris[cur];
        const int i = T.v[0] == u ? 0 : T.v[1] == u ? 1 : 2;
        if (T.v[Next(i)] == v) {
            t = cur;
            k = Prev(i);
            return true;
        }
        cur = T.n[Next(i)];
        if (cur == first) return false;
    }
    return false;
}

// Flips the edge k of t1 (a, b, c with edge b-c) to a-d, d being the far corner of the neighbour.
void Triangulator::Impl::Flip(int t1, int k1) {
    const Tri A = tris[t1];
    const int a = A.v[k1], b = A.v[Next(k1)], c = A.v[Prev(k1)];
    const int t2 = A.n[k1];
    const Tri B = tris[t2];
    const int k2 = Mirror(B, c, b);
    const int d = B.v[k2];
    const int nCA = A.n[Next(k1)], nAB = A.n[Prev(k1)];
    const int wCA = A.w[Next(k1)], wAB = A.w[Prev(k1)];
    const bool fCA = A.fixed[Next(k1)], fAB = A.fixed[Prev(k1)];
    const int nBD = B.n[Next(k2)], nDC = B.n[Prev(k2)];
    const int wBD = B.w[Next(k2)], wDC = B.w[Prev(k2)];
    const bool fBD = B.fixed[Next(k2)], fDC = B.fixed[Prev(k2)];

    tris[t1] = Tri{{a, b, d}, {nBD, t2, nAB}, {wBD, 0, wAB}, {fBD, false, fAB}};
    tris[t2] = Tri{{a, d, c}, {nDC, nCA, t1}, {wDC, wCA, 0}, {fDC, fCA, false}};
    tris[nBD].n[Mirror(tris[nBD], d, b)] = t1;
    tris[nCA].n[Mirror(tris[nCA], a, c)] = t2;
    vtri[a] = t1;
    vtri[b] = t1;
    vtri[c] = t2;
    vtri[d] = t2;
}

// Fixes the edge a -> b; the triangle on its left gains `step` of winding over the one on its right.
void Triangulator::Impl::MarkConstraint(int a, int b, int step) {
    int t, k;
    if (!FindEdge(a, b, t, k)) Internal("constraint edge missing after insertion");
    MarkEdge(t, k, step);
}

// Same for edge k of t, t lying on the side that gains `step`.
void Triangulator::Impl::MarkEdge(int t, int k, int step) {
    Tri& T = tris[t];
    T.fixed[k] = true;
    T.w[k] += step;
    Tri& O = tris[T.n[k]];
    const int ko = Mirror(O, T.v[Prev(k)], T.v[Next(k)]);
    O.fixed[ko] = true;
    O.w[ko] = -T.w[k];
}

void Triangulator::Impl::InsertSegment(int a, int b, const Ring& ring, int pointIndex) {
    // Left of a counter-clockwise outer ring is inside (+1); left of a counter-clockwise hole is in
    // the hole (-1); clockwise rings the other way round.
    const int step = (ring.contour < 0) == (ring.area2 > 0) ? 1 : -1;
    // Each pass advances a to the next vertex on the segment, so it ends within |points| passes.
    for (size_t pass = 0; a != b; ++pass) {
        if (pass > pts.size()) Internal("segment insertion did not advance");
        const int first = vtri[a];
        int cur = first;
        int next = -1, tu = -1, tv = -1, tt = -1;
        int markTri = -1, markEdge = 0, markStep = step;  // where the found edge a -> next lies
        for (size_t guard = 0; guard <= tris.size(); ++guard) {
            const Tri& T = tris[cur];
            const int i = T.v[0] == a ? 0 : T.v[1] == a ? 1 : 2;
            const int u = T.v[Next(i)], v = T.v[Prev(i)];
            if (u >= 0 && v >= 0) {
                const Pt &pa = pts[a], &pb = pts[b];
                // a -> u is this triangle's edge Prev(i), seen from its left; v -> a is edge Next(i),
                // seen from the right of a -> v.
                if (u == b || (Orient(pa, pts[u], pb) == 0 && Dot(pa, pts[u], pb) > 0)) {
                    next = u;
                    markTri = cur;
                    markEdge = Prev(i);
                    break;
                }
                if (v == b || (Orient(pa, pts[v], pb) == 0 && Dot(pa, pts[v], pb) > 0)) {
                    next = v;
                    markTri = cur;
                    markEdge = Next(i);
                    markStep = -step;
                    break;
                }
                const int64_t o1 = Orient(pa, pts[u], pb), o2 = Orient(pa, pts[v], pb);
                if (o1 > 0 && o2 < 0) {
                    tt = cur;
                    tu = u;
                    tv = v;
                    break;
                }
            }
            cur = T.n[Next(i)];
            if (cur == first) break;
        }
        if (next < 0) {
            if (tt < 0) Internal("segment leaves every triangle around its start");
            next = ForceEdge(a, b, ring, pointIndex, tt, tu, tv);
        }
        if (markTri >= 0)
            MarkEdge(markTri, markEdge, markStep);
        else
            MarkConstraint(a, next, step);
        subEdges.push_back({a, next});
        a = next;
    }
}

// The segment a -> b leaves triangle t through its edge u -> v (u right of the segment, v left).
// Collects the edges it crosses up to b or the first vertex on it (returned), flips them away and
// restores the Delaunay property around the new edge a -> end.
int Triangulator::Impl::ForceEdge(int a, int b, const Ring& ring, int pointIndex, int t, int u, int v) {
    const Pt &pa = pts[a], &pb = pts[b];
    crossed.clear();
    int end = -1;
    for (size_t guard = 0; end < 0; ++guard) {
        if (guard > tris.size()) Internal("crossing walk did not end");
        const Tri& T = tris[t];
        const int k = DirectedEdge(T, u, v);
        if (k < 0) Internal("crossing walk lost its edge");
        if (T.fixed[k]) ThrowCrossing(ring, pointIndex, u, v);
        crossed.push_back({u, v});
        const int tn = T.n[k];
        const Tri& N = tris[tn];
        const int w = N.v[Mirror(N, v, u)];
        if (w < 0) Internal("segment left the hull");
        if (w == b) {
            end = b;
            break;
        }
        const int64_t o = Orient(pa, pb, pts[w]);
        if (o == 0) {
            end = w;
            break;
        }
        if (o > 0)
            v = w;
        else
            u = w;
        t = tn;
    }

    // Flip crossing edges whose quadrilateral is convex until none crosses a -> end; some edge is
    // always flippable, so every pass makes progress.
    const Pt& pe = pts[end];
    legal.clear();
    const size_t maxPasses = crossed.size() * crossed.size() + 8;
    for (size_t pass = 0; !crossed.empty(); ++pass) {
        if (pass > maxPasses) Internal("edge flipping did not converge");
        crossedNext.clear();
        bool flipped = false;
        for (const EdgeRef& e : crossed) {
            int et, ek;
            if (!FindEdge(e.u, e.v, et, ek)) Internal("crossed edge vanished");
            const Tri& T = tris[et];
            const int p = T.v[ek];
            const Tri& N = tris[T.n[ek]];
            const int q = N.v[Mirror(N, e.v, e.u)];
            if (p < 0 || q < 0) Internal("crossed edge on the hull");
            const Pt &pp = pts[p], &pq = pts[q];
            if (Orient(pp, pq, pts[e.u]) < 0 && Orient(pp, pq, pts[e.v]) > 0) {
                Flip(et, ek);
                flipped = true;
                bool crosses = false;
                if (p != a && p != end && q != a && q != end) {
                    const int64_t o1 = Orient(pa, pe, pp), o2 = Orient(pa, pe, pq);
                    const int64_t o3 = Orient(pp, pq, pa), o4 = Orient(pp, pq, pe);
                    crosses = ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
                }
                if (crosses)
                    crossedNext.push_back({p, q});
                else
                    legal.push_back({p, q});
            } else {
                crossedNext.push_back(e);
            }
        }
        if (!flipped) Internal("no crossed edge could be flipped");
        std::swap(crossed, crossedNext);
    }
    // Pinned before legalising so that no flip takes it out; the caller adds its winding step.
    MarkConstraint(a, end, 0);
    Legalize();
    return end;
}

// Lawson flips over the edges in `legal` and whatever their flips expose.
void Triangulator::Impl::Legalize() {
    const size_t limit = 64 + 16 * tris.size();
    for (size_t guard = 0; !legal.empty(); ++guard) {
        if (guard > limit) Internal("Delaunay flips did not converge");
        const EdgeRef e = legal.back();
        legal.pop_back();
        int t, k;
        if (!FindEdge(e.u, e.v, t, k)) continue;  // flipped away meanwhile
        const Tri& T = tris[t];
        if (T.fixed[k]) continue;
        const int p = T.v[k];
        const Tri& N = tris[T.n[k]];
        const int q = N.v[Mirror(N, e.v, e.u)];
        if (p < 0 || q < 0) continue;  // hull edge
        if (InCircle(pts[p], pts[e.u], pts[e.v], pts[q]) <= 0) continue;
        Flip(t, k);
        legal.push_back({p, e.u});
        legal.push_back({e.u, q});
        legal.push_back({q, e.v});
        legal.push_back({e.v, p});
    }
}

// ---------------------------------------------------------------------------------------------
// Result

void Triangulator::Impl::ThrowCrossing(const Ring& ring, int pointIndex, int u, int v) const {
    const int next = pointIndex + 1 < ring.end ? pointIndex + 1 : ring.begin;
    std::string other = "another edge";
    // Name the ring owning the crossed sub-edge u-v: its segment is collinear and covers it.
    for (const Ring& r : rings)
        for (int j = r.begin; j < r.end; ++j) {
            const Pt& p = ringPts[j];
            const Pt& q = ringPts[j + 1 < r.end ? j + 1 : r.begin];
            const Pt& pu = pts[u];
            const Pt& pv = pts[v];
            if (Orient(p, q, pu) == 0 && Orient(p, q, pv) == 0 && Dot(pu, p, q) <= 0 && Dot(pv, p, q) <= 0) {
                other = "edge " + PointText(p) + "-" + PointText(q) + " of " +
                        (r.contour < 0 ? std::string("the outer ring") : ContourName(r.contour));
                j = r.end;
            }
        }
    throw TriangulationError(ContourName(ring.contour) + ": edge " + PointText(ringPts[pointIndex]) + "-" +
                             PointText(ringPts[next]) + " crosses " + other);
}

// Exact winding number of a ring around the centroid of t, counted positive for the ring's own
// orientation (so 1 inside a proper ring). Everything is scaled by 3 to stay integral; the centroid
// is never on a ring edge since it lies strictly inside a triangle that no ring edge cuts.
int Triangulator::Impl::RingWinding(const Tri& t, const Ring& r) const {
    const i128 cx = i128(pts[t.v[0]].x) + pts[t.v[1]].x + pts[t.v[2]].x;
    const i128 cy = i128(pts[t.v[0]].y) + pts[t.v[1]].y + pts[t.v[2]].y;
    int winding = 0;
    for (int j = r.begin; j < r.end; ++j) {
        const Pt& p = ringPts[j];
        const Pt& q = ringPts[j + 1 < r.end ? j + 1 : r.begin];
        const i128 py = i128(p.y) * 3, qy = i128(q.y) * 3;
        if ((py > cy) == (qy > cy)) continue;
        const i128 px = i128(p.x) * 3, qx = i128(q.x) * 3;
        const i128 side = (qx - px) * (cy - py) - (cx - px) * (qy - py);  // > 0: centroid left of p->q
        if (qy > py && side > 0) ++winding;
        if (qy < py && side < 0) --winding;
    }
    return r.area2 > 0 ? winding : -winding;
}

// Some triangle is covered other than 0 or 1 times: find out which rings make it so.
void Triangulator::Impl::ThrowBadWinding() const {
    for (size_t t = 0; t < tris.size(); ++t) {
        const Tri& T = tris[t];
        if (T.v[0] == kDead || IsGhost(T) || winding[t] == 0 || winding[t] == 1) continue;
        int outer = 0, hole = -1;
        for (const Ring& r : rings) {
            const int w = RingWinding(T, r);
            if (w != 0 && w != 1)
                throw TriangulationError(ContourName(r.contour) +
                                         " overlaps itself: it winds around some area twice or the wrong way");
            if (r.contour < 0) {
                outer = w;
            } else if (w == 1) {
                if (hole >= 0) throw TriangulationError(ContourName(hole) + " overlaps " + ContourName(r.contour));
                hole = r.contour;
            }
        }
        if (hole >= 0 && outer == 0) throw TriangulationError(ContourName(hole) + " is not inside the outer ring");
    }
    Internal("inconsistent winding");
}

void Triangulator::Impl::Classify() {
    // Ghosts are outside; crossing a ring edge changes the winding by that edge's step.
    Headroom(winding, tris.size());
    winding.assign(tris.size(), kUnvisited);
    queue.clear();
    for (int t = 0; t < int(tris.size()); ++t)
        if (tris[t].v[0] != kDead && IsGhost(tris[t])) {
            winding[t] = 0;
            queue.push_back(t);
        }
    for (size_t head = 0; head < queue.size(); ++head) {
        const int t = queue[head];
        const Tri& T = tris[t];
        for (int k = 0; k < 3; ++k) {
            const int nb = T.n[k];
            const int want = winding[t] - T.w[k];
            if (winding[nb] == kUnvisited) {
                winding[nb] = want;
                queue.push_back(nb);
            } else if (winding[nb] != want) {
                Internal("winding is inconsistent");
            }
        }
    }
}

// A ring on its own must wind 0 or 1 times (for its own orientation) around every point: touching
// itself is fine, looping twice around an area or back the wrong way is not. Its winding changes
// only across its own sub-edges, and every area it encloses has a corner at one of its vertices, so
// checking the triangles around its vertices covers everything, in time linear in the ring.
void Triangulator::Impl::CheckRing(const Ring& ring) {
    Headroom(vertexStamp, pts.size());
    vertexStamp.resize(pts.size());
    // Sub-edges never cross, so a ring through no vertex twice is a simple polygon: nothing to check.
    const uint32_t simple = NextStamp();
    bool repeats = false;
    for (int i = ring.subBegin; i < ring.subEnd && !repeats; ++i) {
        repeats = vertexStamp[subEdges[i].u] == simple;
        vertexStamp[subEdges[i].u] = simple;
    }
    if (!repeats) return;

    // Kept all zero between uses; refilled only if an earlier call was cut short by an error.
    Headroom(ringStep, 3 * tris.size());
    if (ringStepDirty || ringStep.size() < 3 * tris.size()) ringStep.assign(3 * tris.size(), 0);
    ringStepDirty = true;
    Headroom(ringWinding, tris.size());
    ringWinding.resize(tris.size());
    const uint32_t s = NextStamp();
    for (int i = ring.subBegin; i < ring.subEnd; ++i) {
        const EdgeRef& e = subEdges[i];
        int t, k;
        if (!FindEdge(e.u, e.v, t, k)) Internal("ring edge missing");
        ringStep[3 * t + k] += 1;  // the left side winds once more
        const int o = tris[t].n[k];
        ringStep[3 * o + Mirror(tris[o], e.v, e.u)] -= 1;
        vertexStamp[e.u] = s;
        vertexStamp[e.v] = s;
    }
    // Anchor: a real triangle beside the first sub-edge, its winding counted exactly.
    const EdgeRef& first = subEdges[ring.subBegin];
    int t0 = 0, k0 = 0;
    if (!FindEdge(first.u, first.v, t0, k0)) Internal("ring edge missing");
    if (IsGhost(tris[t0])) t0 = tris[t0].n[k0];
    const int sign = ring.area2 > 0 ? 1 : -1;
    bool proper = true;
    queue.clear();
    stamp[t0] = s;
    ringWinding[t0] = sign * RingWinding(tris[t0], ring);
    queue.push_back(t0);
    for (size_t head = 0; head < queue.size() && proper; ++head) {
        const int t = queue[head];
        const Tri& T = tris[t];
        const int w = ringWinding[t] * sign;
        if (w != 0 && w != 1) proper = false;
        if (IsGhost(T) && w != 0) proper = false;
        for (int k = 0; k < 3; ++k) {
            const int nb = T.n[k];
            const int want = ringWinding[t] - ringStep[3 * t + k];
            if (stamp[nb] == s) {
                if (ringWinding[nb] != want) Internal("ring winding is inconsistent");
                continue;
            }
            const Tri& N = tris[nb];
            bool near = false;
            for (int c : N.v) near = near || (c >= 0 && vertexStamp[c] == s);
            if (!near) continue;
            stamp[nb] = s;
            ringWinding[nb] = want;
            queue.push_back(nb);
        }
    }
    for (int i = ring.subBegin; i < ring.subEnd; ++i) {
        const EdgeRef& e = subEdges[i];
        int t = 0, k = 0;
        if (!FindEdge(e.u, e.v, t, k)) Internal("ring edge missing");
        ringStep[3 * t + k] = 0;
        const int o = tris[t].n[k];
        ringStep[3 * o + Mirror(tris[o], e.v, e.u)] = 0;
    }
    ringStepDirty = false;
    if (!proper)
        throw TriangulationError(ContourName(ring.contour) +
                                 " overlaps itself: it winds around some area twice or the wrong way");
}

void Triangulator::Impl::Run(const TriPolygon& polygon, std::vector<TriTriangle>& out) {
    ringPts.clear();
    rings.clear();
    expectedArea2 = 0;
    AddRing(polygon.points, -1);
    for (size_t i = 0; i < polygon.holes.size(); ++i) {
        if (!polygon.holes[i].holes.empty())
            throw TriangulationError(ContourName(int(i)) +
                                     " has holes of its own; pass islands as separate polygons");
        AddRing(polygon.holes[i].points, int(i));
    }
    if (ringPts.size() > (1u << 24)) throw TriangulationError("polygon has more than 2^24 points");

    MergeAndOrder();
    BuildDelaunay();
    subEdges.clear();
    for (Ring& r : rings) {
        r.subBegin = int(subEdges.size());
        for (int j = r.begin; j < r.end; ++j)
            InsertSegment(ringVert[j], ringVert[j + 1 < r.end ? j + 1 : r.begin], r, j);
        r.subEnd = int(subEdges.size());
    }
    Classify();
    for (const Ring& r : rings) CheckRing(r);

    i128 covered = 0;
    for (int t = 0; t < int(tris.size()); ++t) {
        const Tri& T = tris[t];
        if (T.v[0] == kDead || IsGhost(T)) continue;
        if (winding[t] != 0 && winding[t] != 1) ThrowBadWinding();
        if (winding[t] == 0) continue;
        covered += Orient(pts[T.v[0]], pts[T.v[1]], pts[T.v[2]]);
    }
    // With every winding 0 or 1 this holds by construction; a cheap guard on the whole pipeline.
    if (covered != expectedArea2) Internal("covered area differs from the rings' area");

    for (int t = 0; t < int(tris.size()); ++t) {
        const Tri& T = tris[t];
        if (T.v[0] == kDead || IsGhost(T) || winding[t] != 1) continue;
        TriTriangle tri;
        for (int k = 0; k < 3; ++k) tri.points[k] = {double(pts[T.v[k]].x), double(pts[T.v[k]].y)};
        out.push_back(tri);
    }
}

// A triangulation of n points has under 2n triangles and 3 edges each; the rest is per point or
// per ring.
void Triangulator::Impl::Reserve(size_t n, size_t ringCount) {
    const size_t t = 2 * n + 8;
    for (auto* v : {&ringVert, &insertOrder, &vtri, &startOf, &freeTris, &cavity, &stack, &queue, &winding,
                    &ringWinding})
        v->reserve(std::max(v->capacity(), t));
    for (auto* v : {&order, &orderScratch}) v->reserve(std::max(v->capacity(), n));
    for (auto* v : {&stamp, &startStamp, &vertexStamp}) v->reserve(std::max(v->capacity(), t));
    ringStep.reserve(std::max(ringStep.capacity(), 3 * t));
    roundOf.reserve(std::max(roundOf.capacity(), n));
    ringPts.reserve(std::max(ringPts.capacity(), n));
    pts.reserve(std::max(pts.capacity(), n + 4));
    tris.reserve(std::max(tris.capacity(), t));
    rings.reserve(std::max(rings.capacity(), ringCount));
    boundary.reserve(std::max(boundary.capacity(), t));
    for (auto* v : {&crossed, &crossedNext, &legal, &subEdges}) v->reserve(std::max(v->capacity(), t));
}

void Triangulator::Reserve(size_t points, size_t rings) { impl_->Reserve(points, rings); }

Triangulator::Triangulator() : impl_(std::make_unique<Impl>()) {}
Triangulator::~Triangulator() = default;
Triangulator::Triangulator(Triangulator&&) noexcept = default;
Triangulator& Triangulator::operator=(Triangulator&&) noexcept = default;

void Triangulator::Triangulate(const TriPolygon& polygon, std::vector<TriTriangle>& out) {
    impl_->Run(polygon, out);
}

void Triangulate(const TriPolygon& polygon, std::vector<TriTriangle>& out) {
    Triangulator t;
    t.Triangulate(polygon, out);
}

}  // namespace burrow
