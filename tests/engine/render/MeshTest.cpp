// Mesh content, validation and the built-in shapes.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/AssetError.h"
#include "engine/render/Mesh.h"

namespace burrow::test {
namespace {

// A refused call must leave no trace: both the index list and the version are compared with their
// values from before the bad calls.
TEST(MeshTest, SetTrianglesRefusesBadIndicesAndKeepsTheOldOnes) {
    Mesh m("Chunk");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetTriangles({0, 1, 2});
    uint32_t v = m.version();
    // Three ways to be refused: a count that is not a multiple of three, an index one past the end
    // (3 with three vertices, where 2 is the last), and a negative index.
    EXPECT_THROW(m.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(m.SetTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(m.SetTriangles({0, -1, 2}), std::invalid_argument);
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m.version(), v);
    try {
        m.SetTriangles({0, 1, 9});
    } catch (const std::invalid_argument& e) {
        // The message carries the mesh's name, which tells the reader which of many meshes was
        // given bad data.
        EXPECT_NE(std::string(e.what()).find("Chunk"), std::string::npos);
    }
}

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh m;
    // A mesh with no vertices has bounds of zero size, not an inverted or infinite box.
    EXPECT_EQ(m.bounds().extents, Vector3(0));
    // Each axis is taken separately, so the corners need not be vertices: the minimum (-1, 2, -2)
    // mixes x and y of the first point with z of the second.
    m.SetVertices({{-1, 2, 0}, {3, 4, -2}});
    EXPECT_EQ(m.bounds().min(), Vector3(-1, 2, -2));
    EXPECT_EQ(m.bounds().max(), Vector3(3, 4, 0));
    // Direct writes show once marked.
    m.vertices.push_back({10, 0, 0});
    // The push went straight into the public vector, where no Mesh method could notice it. This
    // call makes the bounds follow.
    m.MarkDirty();
    EXPECT_EQ(m.bounds().max().x, 10.0f);
    m.Clear();
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_EQ(m.bounds().extents, Vector3(0));
}

TEST(MeshTest, SetDataAdoptsAMeshData) {
    MeshData d;
    d.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    d.uv = {{0, 0}, {1, 0}, {0, 1}};
    d.triangles = {0, 1, 2};
    Mesh m;
    // The incoming data has no colours. These are set first to show that SetData replaces
    // everything, so that no old array of a matching length lives on beside new vertices.
    m.colors = {Color(1), Color(1), Color(1)};
    uint32_t v = m.version();
    m.SetData(std::move(d));
    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_TRUE(m.colors.empty());
    // The data is moved, not copied: the source is read after the move on purpose, to see that its
    // vertices were taken.
    EXPECT_TRUE(d.vertices.empty());
    EXPECT_GT(m.version(), v);
    EXPECT_TRUE(m.IsValid());
    // A Mesh is a MeshData, so geometry routines write into it directly.
    MeshData& asData = m;
    // A write through the base type skips the checks of SetTriangles, so IsValid has to look at
    // the present contents. The lone 5 breaks two rules: four indices are not whole triangles, and
    // only three vertices exist.
    asData.triangles.push_back(5);
    EXPECT_FALSE(m.IsValid());
}

TEST(MeshTest, BuiltInShapesAreClosedFacetedAndFaceOutward) {
    const std::map<std::string, std::shared_ptr<Mesh>> shapes = {{"Cube", Mesh::Cube()},
                                                                 {"Sphere", Mesh::Sphere(1)},
                                                                 {"Cylinder", Mesh::Cylinder(12)},
                                                                 {"Capsule", Mesh::Capsule()},
                                                                 {"Cone", Mesh::Cone(12)}};
    for (const auto& [name, m] : shapes) {
        SCOPED_TRACE(name);
        // The loop below indexes vertices and normals without checks, so a broken shape has to end
        // the test here.
        ASSERT_TRUE(m->IsValid());
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        float area = 0;
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            Vector3 a = m->vertices[m->triangles[t]], b = m->vertices[m->triangles[t + 1]],
                    c = m->vertices[m->triangles[t + 2]];
            // The cross product serves three checks: its length is twice the triangle's area, its
            // direction is the winding normal, and normalised it is compared with the stored
            // normal.
            Vector3 cross = glm::cross(b - a, c - a);
            area += glm::length(cross) * 0.5f;
            // The shapes are convex and centred on the origin, so the vector from the origin to
            // the centroid can stand for "outward".
            Vector3 centroid = (a + b + c) / 3.0f;
            // Counter-clockwise seen from outside: the winding normal points away from the centre.
            EXPECT_GT(glm::dot(cross, centroid), 0.0f) << "triangle " << t / 3;
            // Faceted means that a corner carries its face's own normal. A normal averaged over
            // neighbouring faces would tilt away and bring the dot product below 1.
            EXPECT_NEAR(glm::dot(m->normals[m->triangles[t]], glm::normalize(cross)), 1.0f, 1e-4f);
        }
        // A lower limit that catches missing faces. The smallest surface here is the sphere: at
        // radius 0.5 a perfect one has area pi, about 3.14, and the faceted one a little less.
        EXPECT_GT(area, 2.5f);
        EXPECT_LE(m->bounds().max().x, 0.5f + 1e-5f);
    }
    EXPECT_EQ(Mesh::Cube()->triangleCount(), 12);
    EXPECT_EQ(Mesh::Sphere(1)->triangleCount(), 80);
    EXPECT_NEAR(Mesh::Capsule()->bounds().size().y, 2.0f, 1e-5f);
    EXPECT_NEAR(Mesh::Cylinder()->bounds().size().y, 2.0f, 1e-5f);
    EXPECT_NEAR(Mesh::Cone()->bounds().size().y, 2.0f, 1e-5f);
    // Twelve triangles around the side and twelve closing the base.
    EXPECT_EQ(Mesh::Cone(12)->triangleCount(), 24);
    EXPECT_EQ(Mesh::Named("Cone"), Mesh::Cone());
    // Shared: asking again gives the same mesh.
    EXPECT_EQ(Mesh::Cube(), Mesh::Cube());
    // The detail level is part of what is shared, so different levels must not return the same
    // mesh.
    EXPECT_NE(Mesh::Sphere(0), Mesh::Sphere(2));
}

// Example corner: x = +0.5, y = +0.5 must carry uv (1, 0). Flipping v here would turn textures
// upside down.
TEST(MeshTest, QuadFacesMinusZWithTextureRowsTopFirst) {
    auto q = Mesh::Quad();
    for (size_t i = 0; i < q->vertices.size(); ++i) {
        EXPECT_EQ(q->normals[i], Vector3(0, 0, -1));
        // Top edge (y = +0.5) has v = 0.
        EXPECT_EQ(q->uv[i].y, q->vertices[i].y > 0 ? 0.0f : 1.0f);
        EXPECT_EQ(q->uv[i].x, q->vertices[i].x > 0 ? 1.0f : 0.0f);
    }
}

TEST(MeshTest, TemplatesNameMeshesAndUnknownNamesAreRefused) {
    std::shared_ptr<Mesh> m;
    ReadContext ctx{"templates/Guy.json", "/components/0/mesh", nullptr, nullptr};
    FieldCodec<std::shared_ptr<Mesh>>::Read(Json("Capsule"), m, ctx);
    EXPECT_EQ(m, Mesh::Capsule());
    auto custom = std::make_shared<Mesh>("GuyBody");
    // Registering makes the name readable from templates just like a built-in one, and the reader
    // returns this very object, not a copy.
    Mesh::Register("GuyBody", custom);
    FieldCodec<std::shared_ptr<Mesh>>::Read(Json("GuyBody"), m, ctx);
    EXPECT_EQ(m, custom);
    try {
        FieldCodec<std::shared_ptr<Mesh>>::Read(Json("Cuber"), m, ctx);
        ADD_FAILURE() << "an unknown mesh was accepted";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.jsonPath, "/components/0/mesh");
        EXPECT_NE(std::string(e.what()).find("Cuber"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Cube"), std::string::npos);
    }
}


TEST(MeshTest, CompoundMeshPlacesSizesAndColoursItsPartsAndRefusesBadOnes) {
    ReadContext ctx{"templates/Hat.json", "/components/0/mesh", nullptr, nullptr};
    const Json hat = Json::parse(R"({"name": "Hat", "parts": [
        {"mesh": "Cube", "position": [0, 0, 2], "scale": [2, 2, 2], "color": "#FF0000"},
        {"mesh": "Cylinder", "rotation": [90, 0, 0], "color": [0, 0, 1]}]})");
    std::shared_ptr<Mesh> m, again;
    FieldCodec<std::shared_ptr<Mesh>>::Read(hat, m, ctx);
    // The same definition is read a second time only to compare pointers.
    FieldCodec<std::shared_ptr<Mesh>>::Read(hat, again, ctx);
    ASSERT_TRUE(m && m->IsValid());
    EXPECT_EQ(m, again) << "equal definitions share one mesh";
    // Parts are appended in the order they are listed, so the cube's vertex count is also the
    // index of the cylinder's first vertex, used for the colour check below.
    const int cube = Mesh::Cube()->vertexCount();
    EXPECT_EQ(m->vertexCount(), cube + Mesh::Cylinder()->vertexCount());
    ASSERT_EQ(m->colors.size(), m->vertices.size());
    EXPECT_EQ(m->colors[0], Color(1, 0, 0, 1));
    // A part's colour is written into each of its vertices and may be given as hex or as numbers;
    // with three numbers alpha becomes 1.
    EXPECT_EQ(m->colors[static_cast<size_t>(cube)], Color(0, 0, 1, 1));
    // The cube is 2 wide around z = 2; the cylinder, turned from y to z, 2 high around 0.
    EXPECT_NEAR(m->bounds().max().z, 3.0f, 1e-5f);
    // The cube spans z from 1 to 3 and the turned cylinder from -1 to 1, so the maximum tests the
    // cube's placement and the minimum the cylinder's rotation.
    EXPECT_NEAR(m->bounds().min().z, -1.0f, 1e-5f);
    // Half of the cube's width of 2; the cylinder reaches only 0.5.
    EXPECT_NEAR(m->bounds().max().x, 1.0f, 1e-5f);

    struct Bad {
        const char* json;
        const char* path;
    };
    // The path goes as deep as the fault can be pinned down: to the key for a wrong value or
    // unknown field, to the part when its mesh is absent, and to the mesh itself when the part
    // list is empty.
    const Bad bad[] = {{R"({"parts": []})", "/components/0/mesh"},
                       {R"({"parts": [{"mesh": "Cuber"}]})", "/components/0/mesh/parts/0/mesh"},
                       {R"({"parts": [{"position": [0, 0, 0]}]})", "/components/0/mesh/parts/0"},
                       {R"({"parts": [{"mesh": "Cube", "colour": "#FFFFFF"}]})", "/components/0/mesh/parts/0/colour"},
                       {R"({"parts": [{"mesh": "Cube"}], "size": 2})", "/components/0/mesh/size"}};
    for (const Bad& b : bad) {
        try {
            FieldCodec<std::shared_ptr<Mesh>>::Read(Json::parse(b.json), m, ctx);
            ADD_FAILURE() << b.json << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.jsonPath, b.path) << b.json << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace burrow::test
