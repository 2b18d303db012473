// The built-in shapes of Mesh, built once and shared.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Mesh.h"

namespace burrow {

namespace {

// Appends a triangle, wound counter-clockwise seen from the side `outward` points to.
void AddTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc,
                 Vector3 outward) {
    // A counter-clockwise triangle's cross product points at the viewer, so a negative dot means
    // it faces away. Swapping two corners reverses it, and their uvs move along so each corner
    // keeps its texture point. Callers can therefore pass corners in either order.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    // Each triangle gets three vertices of its own, which is what lets RecalculateNormals produce
    // exact flat normals.
    int base = m.vertexCount();
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.uv.insert(m.uv.end(), {ua, ub, uc});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

// Each builder calls this last, because AddTriangle writes the arrays directly and leaves normals
// and bounds stale.
void Finish(Mesh& m) {
    m.RecalculateNormals();
    m.MarkDirty();
}

// One ring of a lathed shape. A radius of exactly 0 collapses it to a point on the axis; v runs
// from 1 at the bottom to 0 at the top.
struct ProfilePoint {
    float radius;
    float y;
    float v;
};

// Revolves a profile (bottom to top, radius 0 at a pole) around the y axis with flat facets.
void Lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    // The band normal relies on the bottom-to-top order; reversed, it would point inwards. For the
    // cylinder, the bottom cap gives (0, -0.5), the side (2, 0) and the top cap (0, 0.5). Only its
    // direction matters, so it is not normalised.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& p0 = profile[i];
        const ProfilePoint& p1 = profile[i + 1];
        // Outward normal of this band in the profile plane.
        Vector2 n(p1.y - p0.y, -(p1.radius - p0.radius));
        for (int s = 0; s < segments; ++s) {
            float a0 = 2.0f * Mathf::PI * s / segments;
            float a1 = 2.0f * Mathf::PI * (s + 1) / segments;
            // The facet is flat, so its middle angle gives its outward direction: with 4 segments,
            // facet 0 spans 0 to 90 degrees and faces 45.
            float am = (a0 + a1) * 0.5f;
            Vector3 outward = Vector3(std::cos(am), 0, std::sin(am)) * n.x + Vector3(0, n.y, 0);
            auto at = [](const ProfilePoint& p, float a) {
                return Vector3(std::cos(a) * p.radius, p.y, std::sin(a) * p.radius);
            };
            // The last facet ends at u = 1 rather than wrapping to 0, which works because facets
            // share no vertices.
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            Vector3 q00 = at(p0, a0), q01 = at(p0, a1), q10 = at(p1, a0), q11 = at(p1, a1);
            Vector2 t00(u0, p0.v), t01(u1, p0.v), t10(u0, p1.v), t11(u1, p1.v);
            // At a pole two corners of the quad coincide, so one of its triangles would have no
            // area and is left out. A 12-segment cylinder thus has 12 triangles per cap and 24 on
            // the side, 48 in all.
            if (p0.radius > 0.0f) AddTriangle(m, q00, q01, q11, t00, t01, t11, outward);
            if (p1.radius > 0.0f) AddTriangle(m, q00, q11, q10, t00, t11, t10, outward);
        }
    }
}

std::shared_ptr<Mesh> BuildCube() {
    auto m = std::make_shared<Mesh>("Cube");
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            // The next two axes in cyclic order span the face: for +x, u is y and v is z, and p00
            // is (0.5, -0.5, -0.5). The same corners serve both signs because AddTriangle corrects
            // the winding.
            Vector3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            Vector3 c = n * 0.5f;
            Vector3 p00 = c - u * 0.5f - v * 0.5f, p10 = c + u * 0.5f - v * 0.5f;
            Vector3 p11 = c + u * 0.5f + v * 0.5f, p01 = c - u * 0.5f + v * 0.5f;
            AddTriangle(*m, p00, p10, p11, {0, 1}, {1, 1}, {1, 0}, n);
            AddTriangle(*m, p00, p11, p01, {0, 1}, {1, 0}, {0, 0}, n);
        }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> BuildQuad() {
    auto m = std::make_shared<Mesh>("Quad");
    Vector3 n(0, 0, -1);
    Vector3 bl(-0.5f, -0.5f, 0), br(0.5f, -0.5f, 0), tr(0.5f, 0.5f, 0), tl(-0.5f, 0.5f, 0);
    // This order is counter-clockwise seen from +z, so with n on -z AddTriangle flips both
    // triangles.
    AddTriangle(*m, bl, br, tr, {0, 1}, {1, 1}, {1, 0}, n);
    AddTriangle(*m, bl, tr, tl, {0, 1}, {1, 0}, {0, 0}, n);
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> BuildSphere(int detail) {
    auto m = std::make_shared<Mesh>("Sphere");
    // The golden ratio, which makes the 12 corners below those of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3& p : v) p = glm::normalize(p);
    std::vector<glm::ivec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int d = 0; d < detail; ++d) {
        // Keyed by the sorted index pair, so the two faces along an edge share one midpoint.
        // Pushing it out to unit length is what rounds the shape: 20 faces become 80, then 320.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int b) {
            auto key = std::minmax(a, b);
            if (auto it = mid.find(key); it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            return mid[key] = static_cast<int>(v.size()) - 1;
        };
        std::vector<glm::ivec3> next;
        for (const glm::ivec3& f : faces) {
            int ab = midpoint(f.x, f.y), bc = midpoint(f.y, f.z), ca = midpoint(f.z, f.x);
            next.insert(next.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
        }
        faces.swap(next);
    }
    // Longitude gives u and latitude v, so the top pole has v = 0. It expects unit vectors; the
    // clamp stops rounding just past 1 from making asin return NaN.
    auto uvOf = [](Vector3 p) {
        return Vector2(0.5f + std::atan2(p.z, p.x) / (2.0f * Mathf::PI),
                       0.5f - std::asin(glm::clamp(p.y, -1.0f, 1.0f)) / Mathf::PI);
    };
    for (const glm::ivec3& f : faces) {
        Vector3 a = v[f.x], b = v[f.y], c = v[f.z];
        // Positions are halved for diameter 1, while uvs use the unit vectors. The sphere is
        // centred on the origin, so the corner sum points outwards.
        AddTriangle(*m, a * 0.5f, b * 0.5f, c * 0.5f, uvOf(a), uvOf(b), uvOf(c), a + b + c);
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> BuildCylinder(int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    Lathe(*m, {{0, -1, 1}, {0.5f, -1, 1}, {0.5f, 1, 0}, {0, 1, 0}}, segments);
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> BuildCone(int segments) {
    auto m = std::make_shared<Mesh>("Cone");
    Lathe(*m, {{0, -1, 1}, {0.5f, -1, 1}, {0, 1, 0}}, segments);
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> BuildCapsule(int segments, int capRings) {
    auto m = std::make_shared<Mesh>("Capsule");
    std::vector<ProfilePoint> profile;
    // Bottom pole to the equator of the lower cap, then the upper cap's equator to its pole.
    for (int i = 0; i <= capRings; ++i) {
        // Angles run from -90 to 0 degrees. With 3 rings the radii are 0, 0.25, 0.433, 0.5 and y
        // is -1, -0.933, -0.75, -0.5.
        float a = -0.5f * Mathf::PI + 0.5f * Mathf::PI * i / capRings;
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), 0});
    }
    // Starts with a second equator at y = 0.5; the band joining it to the lower one is the
    // straight side.
    for (int i = 0; i <= capRings; ++i) {
        float a = 0.5f * Mathf::PI * i / capRings;
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), 0});
    }
    // The float cosine of 90 degrees is not exactly 0, and Lathe's radius test would then add
    // sliver triangles at the poles.
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    for (ProfilePoint& p : profile) p.v = 0.5f - p.y * 0.5f;
    Lathe(*m, profile, segments);
    Finish(*m);
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    static std::shared_ptr<Mesh> m = BuildCube();
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad() {
    static std::shared_ptr<Mesh> m = BuildQuad();
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(int detail) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    // Clamped before the lookup, so 4 and 9 share one cached mesh. Level 4 already has 5120 faces.
    detail = Mathf::Clamp(detail, 0, 4);
    auto& slot = cache[detail];
    if (!slot) slot = BuildSphere(detail);
    return slot;
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    segments = Mathf::Clamp(segments, 3, 64);
    auto& slot = cache[segments];
    if (!slot) slot = BuildCylinder(segments);
    return slot;
}

std::shared_ptr<Mesh> Mesh::Cone(int segments) {
    static std::map<int, std::shared_ptr<Mesh>> cache;
    segments = Mathf::Clamp(segments, 3, 64);
    auto& slot = cache[segments];
    if (!slot) slot = BuildCone(segments);
    return slot;
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int capRings) {
    static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> cache;
    segments = Mathf::Clamp(segments, 3, 64);
    // At least one ring, since BuildCapsule divides by this count.
    capRings = Mathf::Clamp(capRings, 1, 16);
    auto& slot = cache[{segments, capRings}];
    if (!slot) slot = BuildCapsule(segments, capRings);
    return slot;
}

}  // namespace burrow
