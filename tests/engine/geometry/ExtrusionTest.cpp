/*
 * Checks how a flat mesh is turned into a solid: boundary edges are found first, each becomes a
 * strip of walls through the given section matrices, and the source is copied as a cap at both
 * ends. The helpers build a unit square in two vertex layouts, flip winding, measure signed volume
 * and compare meshes exactly. The tests pin the vertex and index layout, then the facing of the
 * result, and finally aliasing, precomputed edges and refused input.
 */
#include "engine/geometry/Extrusion.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace burrow {
namespace {

const Matrix4x4 kIdentity(1.0f);
// Moves one unit along z, so extruding the unit square from kIdentity to kUp gives a unit cube.
const Matrix4x4 kUp = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 1));

// Unit square in the xy plane with shared corners; front face +z (counter-clockwise seen from +z).
MeshData SharedSquare() {
    MeshData m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

// The same square with every triangle owning its corners.
MeshData UnsharedSquare() {
    // Indices 0 and 3, and likewise 2 and 4, hold the same position. Edges are matched by index,
    // so the diagonal counts as two separate edges here.
    MeshData m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    m.triangles = {0, 1, 2, 3, 4, 5};
    return m;
}

MeshData Reversed(MeshData m) {
    // Swapping the last two corners turns the triangle over while its first corner stays in place,
    // which is also the order the inverted output is expected to have.
    for (size_t t = 0; t < m.triangles.size(); t += 3) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    return m;
}

// Divergence theorem: positive when the faces of a closed mesh point outward.
float SignedVolume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. The
    // parts outside the solid cancel only when the surface is closed; duplicated vertices do no
    // harm, since positions alone count.
    float v = 0;
    for (size_t t = 0; t < m.triangles.size(); t += 3)
        v += glm::dot(m.vertices[m.triangles[t]],
                      glm::cross(m.vertices[m.triangles[t + 1]], m.vertices[m.triangles[t + 2]])) /
             6.0f;
    return v;
}

// Compares floats exactly, because both meshes are meant to come from the same arithmetic. The
// sizes are asserted first so that the loop cannot read past the shorter mesh.
void ExpectSameMesh(const MeshData& a, const MeshData& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    ASSERT_EQ(a.uv.size(), b.uv.size());
    EXPECT_EQ(a.triangles, b.triangles);
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i], b.vertices[i]) << i;
        EXPECT_EQ(a.uv[i], b.uv[i]) << i;
    }
}

// Keeps the direction and order of the edges, so the expected lists fix both.
std::vector<std::pair<int, int>> Pairs(const std::vector<MeshEdge>& edges) {
    std::vector<std::pair<int, int>> p;
    for (const MeshEdge& e : edges) p.push_back({e.a, e.b});
    return p;
}

TEST(ComputeBoundaryEdges, Cases) {
    struct Case {
        const char* name;
        std::vector<int> triangles;
        std::vector<std::pair<int, int>> expected;
    };
    // Edges are expected in triangle order with their triangle's direction. In the shared square
    // the diagonal 0-2 is used by two triangles and drops out, leaving four; with unshared corners
    // all six edges stay. A closed tetrahedron uses each edge twice and has no boundary.
    const std::vector<Case> cases = {
        {"shared square", {0, 1, 2, 0, 2, 3}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}},
        {"unshared square", {0, 1, 2, 3, 4, 5}, {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}}},
        {"closed tetrahedron", {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3}, {}},
        // Edge 0-1 carries three triangles: not a boundary edge.
        {"edge shared three ways", {0, 1, 2, 1, 0, 3, 0, 1, 4}, {{1, 2}, {2, 0}, {0, 3}, {3, 1}, {1, 4}, {4, 0}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        MeshData m;
        // Six vertices cover the highest index used in any case, which is 5.
        m.vertices.resize(6);
        m.triangles = c.triangles;
        std::vector<MeshEdge> out{{9, 9}};  // replaced, not appended to
        ComputeBoundaryEdges(m, out);
        EXPECT_EQ(Pairs(out), c.expected) << c.name;
    }
}

TEST(ComputeBoundaryEdges, RefusesPartialTriangle) {
    MeshData m = SharedSquare();
    m.triangles.pop_back();
    std::vector<MeshEdge> out;
    EXPECT_THROW(ComputeBoundaryEdges(m, out), std::invalid_argument);
}

TEST(ExtrudeMesh, SharedSquareLayout) {
    const MeshData src = SharedSquare();
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    MeshData dst;
    ExtrudeMesh(src, sections, 2, dst, nullptr, false);

    // Four boundary edges and four vertices. The sides need 2 * 4 vertices in each of 2 sections
    // and the caps 2 * 4 more, 24 in all; 8 wall triangles and 4 cap triangles make 36 indices.
    const int E = 4, V = 4;
    ASSERT_EQ(dst.vertices.size(), size_t(2 * E * 2 + 2 * V));
    ASSERT_EQ(dst.uv.size(), dst.vertices.size());
    ASSERT_EQ(dst.triangles.size(), size_t(3 * (2 * E + 2 * 2)));

    // Side vertices: edge ends under each section, v 0 then 1, u from the source.
    const int ends[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
    for (int s = 0; s < 2; ++s)
        for (int e = 0; e < E; ++e)
            for (int j = 0; j < 2; ++j) {
                // Vertices are grouped by section, then by edge, then by edge end. For s = 1, e =
                // 2, j = 1 the index is 8 + 4 + 1 = 13, the end at source vertex 3, moved up by 1.
                const int i = s * 2 * E + 2 * e + j;
                EXPECT_EQ(dst.vertices[i], src.vertices[ends[e][j]] + Vector3(0, 0, float(s))) << i;
                EXPECT_EQ(dst.uv[i], Vector2(src.uv[ends[e][j]].x, float(s))) << i;
            }
    // Caps: the source under the first and under the last section, with its texture coordinates.
    for (int i = 0; i < V; ++i) {
        EXPECT_EQ(dst.vertices[2 * E * 2 + i], src.vertices[i]);
        EXPECT_EQ(dst.vertices[2 * E * 2 + V + i], src.vertices[i] + Vector3(0, 0, 1));
        EXPECT_EQ(dst.uv[2 * E * 2 + i], src.uv[i]);
        EXPECT_EQ(dst.uv[2 * E * 2 + V + i], src.uv[i]);
    }
    // First cap keeps the source winding, the last one is reversed.
    const int base0 = 2 * E * 2, base1 = base0 + V;
    // The caps come after all walls: two caps of two triangles are the last 12 indices, and they
    // refer to vertices from 16 and from 20 on.
    const std::vector<int> caps(dst.triangles.end() - 12, dst.triangles.end());
    EXPECT_EQ(caps, (std::vector<int>{base0 + 0, base0 + 1, base0 + 2, base0 + 0, base0 + 2, base0 + 3, base1 + 0,
                                      base1 + 2, base1 + 1, base1 + 0, base1 + 3, base1 + 2}));
}

TEST(ExtrudeMesh, UnsharedSquareHasSixWalls) {
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    MeshData dst;
    ExtrudeMesh(UnsharedSquare(), sections, 2, dst, nullptr, false);
    // The doubled diagonal counts as boundary, so there are 6 edges: 24 side vertices and 12 cap
    // vertices, with 12 wall and 4 cap triangles.
    EXPECT_EQ(dst.vertices.size(), size_t(2 * 6 * 2 + 2 * 6));
    EXPECT_EQ(dst.triangles.size(), size_t(3 * (2 * 6 + 2 * 2)));
}

// With the source's front face pointing away from the later sections, every face of the solid
// points outward; extruding toward the front turns them all inward, and invertFaces undoes it.
TEST(ExtrudeMesh, FacesPointOutwardConsistently) {
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    struct Case {
        const char* name;
        MeshData src;
        bool invert;
        float volume;
    };
    const std::vector<Case> cases = {
        {"front away from the extrusion", Reversed(SharedSquare()), false, 1.0f},
        {"front toward the extrusion", SharedSquare(), false, -1.0f},
        {"front toward the extrusion, inverted", SharedSquare(), true, 1.0f},
    };
    for (const Case& c : cases) {
        MeshData dst;
        ExtrudeMesh(c.src, sections, 2, dst, nullptr, c.invert);
        // The unit cube gives 1 or -1 depending on which way its faces look. A gap or a mixture of
        // windings would give some other sum.
        EXPECT_NEAR(SignedVolume(dst), c.volume, 1e-5f) << c.name;
        // Each face alone: its normal against the direction from the cube's centre.
        const Vector3 centre(0.5f, 0.5f, 0.5f);
        for (size_t t = 0; t < dst.triangles.size(); t += 3) {
            const Vector3 a = dst.vertices[dst.triangles[t]], b = dst.vertices[dst.triangles[t + 1]];
            const Vector3 d = dst.vertices[dst.triangles[t + 2]];
            // The face normal against the direction from the cube's centre to the middle of the
            // face. This names the single triangle that is turned the wrong way, which the total
            // volume cannot do.
            const float facing = glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.0f - centre);
            EXPECT_EQ(facing > 0, c.volume > 0) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(ExtrudeMesh, InvertFacesReversesEveryTriangle) {
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    MeshData plain, inverted;
    ExtrudeMesh(SharedSquare(), sections, 2, plain, nullptr, false);
    ExtrudeMesh(SharedSquare(), sections, 2, inverted, nullptr, true);
    // Inverting may change the winding and nothing else: the vertices, texture coordinates and
    // order of triangles have to match the plain result.
    ExpectSameMesh(Reversed(plain), inverted);
}

TEST(ExtrudeMesh, ThreeSectionsSpreadVAndJoinNeighbours) {
    // The sections lie at z 0, 1 and 3, and the last is also turned by 0.5 radians. The uneven
    // spacing shows that v follows the section number, giving 0, 0.5 and 1, and not the distance.
    const Matrix4x4 sections[3] = {kIdentity, glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 1)),
                                   glm::rotate(glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 3)), 0.5f,
                                               Vector3(0, 0, 1))};
    const MeshData src = Reversed(SharedSquare());
    MeshData dst;
    ExtrudeMesh(src, sections, 3, dst, nullptr, false);
    const int E = 4, V = 4;
    ASSERT_EQ(dst.vertices.size(), size_t(2 * E * 3 + 2 * V));
    ASSERT_EQ(dst.triangles.size(), size_t(3 * (2 * E * 2 + 2 * 2)));
    for (int s = 0; s < 3; ++s)
        for (int j = 0; j < 2 * E; ++j) EXPECT_FLOAT_EQ(dst.uv[s * 2 * E + j].y, 0.5f * s);
    // The last cap sits under the last matrix.
    EXPECT_EQ(dst.vertices[2 * E * 3 + V + 2], Vector3(sections[2] * Vector4(src.vertices[2], 1.0f)));
    // Walls of section pair s use vertices of sections s and s + 1 only.
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < 2 * E; ++t)
            for (int k = 0; k < 3; ++k) {
                // Each pair of sections owns 2 * E = 8 wall triangles. Pair 1 therefore has
                // triangles 8 to 15, and they may use vertices 8 to 23 but none of section 0.
                const int i = dst.triangles[3 * (s * 2 * E + t) + k];
                EXPECT_GE(i, s * 2 * E);
                EXPECT_LT(i, (s + 2) * 2 * E);
            }
    // Rotating sections stay consistently wound: still a positive, closed volume.
    EXPECT_GT(SignedVolume(dst), 0.0f);
}

TEST(ExtrudeMesh, SourceAndDestinationMayBeTheSameObject) {
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    MeshData separate;
    ExtrudeMesh(SharedSquare(), sections, 2, separate, nullptr, false);
    MeshData same = SharedSquare();
    // Writing the result straight into the destination would overwrite the source while it is
    // still being read, so this has to match an extrusion into a separate mesh.
    ExtrudeMesh(same, sections, 2, same, nullptr, false);
    ExpectSameMesh(separate, same);
}

TEST(ExtrudeMesh, PrecomputedEdgesGiveTheSameResult) {
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    // The two layouts give four and six boundary edges, so the caller's list is tried with and
    // without inner edges in it.
    for (const MeshData& src : {SharedSquare(), UnsharedSquare()}) {
        std::vector<MeshEdge> edges;
        ComputeBoundaryEdges(src, edges);
        MeshData computed, given;
        ExtrudeMesh(src, sections, 2, computed, nullptr, false);
        ExtrudeMesh(src, sections, 2, given, &edges, false);
        ExpectSameMesh(computed, given);
    }
}

TEST(ExtrudeMesh, RefusesBadInputAndLeavesDestination) {
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    struct Case {
        const char* name;
        MeshData src;
        const Matrix4x4* sections;
        int count;
        std::vector<MeshEdge> edges;
        bool useEdges;
    };
    MeshData badIndex = SharedSquare();
    // The square has vertices 0 to 3, so 4 is the first index that is out of range.
    badIndex.triangles[4] = 4;
    MeshData negativeIndex = SharedSquare();
    negativeIndex.triangles[0] = -1;
    MeshData partial = SharedSquare();
    partial.triangles.pop_back();
    MeshData badUv = SharedSquare();
    badUv.uv.pop_back();
    // Each case breaks one rule. The first passes a null pointer with a count of 2, so the pointer
    // itself has to be checked; the last has a sound mesh and a bad edge list, which is why
    // useEdges selects whether the list is passed.
    const std::vector<Case> cases = {
        {"no sections", SharedSquare(), nullptr, 2, {}, false},
        {"one section", SharedSquare(), sections, 1, {}, false},
        {"index past the vertices", badIndex, sections, 2, {}, false},
        {"negative index", negativeIndex, sections, 2, {}, false},
        {"partial triangle", partial, sections, 2, {}, false},
        {"uv count differs", badUv, sections, 2, {}, false},
        {"edge past the vertices", SharedSquare(), sections, 2, {{0, 7}}, true},
    };
    for (const Case& c : cases) {
        // Filled with a mesh that differs from the source, so that a destination cleared or partly
        // written before the throw would be noticed.
        MeshData dst = UnsharedSquare();
        EXPECT_THROW(ExtrudeMesh(c.src, c.sections, c.count, dst, c.useEdges ? &c.edges : nullptr, false),
                     std::invalid_argument)
            << c.name;
        ExpectSameMesh(dst, UnsharedSquare());
    }
}

TEST(ExtrudeMesh, MissingUvReadsAsZero) {
    MeshData src = SharedSquare();
    // No texture coordinates at all is accepted, unlike the refused case above where their count
    // differs from the vertex count.
    src.uv.clear();
    const Matrix4x4 sections[2] = {kIdentity, kUp};
    MeshData dst;
    ExtrudeMesh(src, sections, 2, dst, nullptr, false);
    ASSERT_EQ(dst.uv.size(), dst.vertices.size());
    EXPECT_EQ(dst.uv[8], Vector2(0, 1));   // side vertex of the last section: u 0, v 1
    EXPECT_EQ(dst.uv[16], Vector2(0, 0));  // first cap
}

}  // namespace
}  // namespace burrow
