// Mesh: triangles the renderer draws. It is a MeshData (public `vertices`, `uv`, `triangles`), so
// the geometry routines fill it directly, plus optional normals and colours and its bounds.
//
// Changing it in place is cheap: the GL backend re-uploads a changed mesh once, into the same
// buffers, the next time it draws it. The Set* calls and Clear mark it changed themselves; code that
// writes the public arrays directly (ExtrudeMesh, for instance) calls MarkDirty() afterwards, which
// also refreshes the bounds. Handing the mesh to a MeshFilter again does the same.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/geometry/MeshData.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"

namespace burrow {

class Mesh : public MeshData {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    // A copy is a new mesh with the same content (its own GPU buffers).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    std::string name;
    std::vector<Vector3> normals;  // one per vertex, or empty
    std::vector<Color> colors;     // one per vertex, or empty (read as white)

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

    void SetVertices(const std::vector<Vector3>& v);
    void SetUVs(const std::vector<Vector2>& v);
    void SetNormals(const std::vector<Vector3>& v);
    void SetColors(const std::vector<Color>& v);
    // Throws std::invalid_argument (the mesh unchanged) for a count not a multiple of 3 or an index
    // outside the current vertices.
    void SetTriangles(const std::vector<int>& t);
    // Takes a MeshData's content: vertices, uv and triangles replace the mesh's own (normals and
    // colours are dropped). The move form leaves `data` empty.
    void SetData(const MeshData& data);
    void SetData(MeshData&& data);
    // Empties every array (capacity kept).
    void Clear();

    void RecalculateBounds();
    // Per-face normals: each vertex takes the normal of the last triangle that uses it, which is
    // exact for meshes whose triangles share no vertices (every built-in one).
    void RecalculateNormals();
    // The arrays were written directly: refresh the bounds and re-upload before the next draw.
    void MarkDirty();

    // Increases with every change; the GL backend compares it with what it uploaded.
    uint32_t version() const { return version_; }
    // Unique over the process (a copy gets its own), so a mesh made where a freed one lived is
    // never taken for it.
    uint64_t id() const { return id_; }
    // Whether every triangle index is inside the vertices and the count is a multiple of 3.
    bool IsValid() const;

    // Built-in low-poly shapes, shared (do not edit them; copy first). Sizes follow the usual
    // engine primitives: Cube 1x1x1; Quad 1x1 in the XY plane facing -z (toward a camera on -z);
    // Sphere of diameter 1; Cylinder and Capsule 2 high and 1 wide along y. Faces share no vertices
    // and carry flat normals. Quad uv: (0,0) at the top-left corner, v growing downwards, like the
    // rows of a texture.
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Quad();
    // detail 0 is an icosahedron (20 faces); each level splits every face in four.
    static std::shared_ptr<Mesh> Sphere(int detail = 1);
    static std::shared_ptr<Mesh> Cylinder(int segments = 12);
    static std::shared_ptr<Mesh> Capsule(int segments = 10, int capRings = 3);
    // 2 high along y, base 1 wide at y = -1, apex at y = +1.
    static std::shared_ptr<Mesh> Cone(int segments = 12);

    // Meshes by name for templates: "Cube", "Quad", "Sphere", "Cylinder", "Capsule", "Cone" are
    // built in;
    // game code may add its own. Null for an unknown name.
    static std::shared_ptr<Mesh> Named(const std::string& meshName);
    static void Register(const std::string& meshName, std::shared_ptr<Mesh> mesh);
    static std::vector<std::string> Names();

private:
    void Changed() { ++version_; }
    static uint64_t NextId();
    Bounds bounds_;
    uint32_t version_ = 1;
    uint64_t id_ = NextId();
};

// Meshes in templates are names: "mesh": "Cube". Unknown names are refused.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(const Json& j, std::shared_ptr<Mesh>& v, const ReadContext& c);
    static void Write(const std::shared_ptr<Mesh>& v, Json& j);
};

}  // namespace burrow
