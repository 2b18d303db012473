/*
 * Replaces mesh arrays while keeping bounds and a change counter in step, and turns template
 * values into shared meshes. Vertices go in before triangles, because SetTriangles checks indices
 * against the vertices present. For templates, the codec's Read sends an object to the compound
 * builder and a string to the name lookup, which tries registered meshes before built-in ones. The
 * registry and the compound cache are function-local statics that own their meshes, so an entry
 * outlives the objects that use it.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>

#include "engine/render/Renderer.h"

namespace burrow {

// version_ and id_ are not in the list, so their default initialisers run: the copy starts at
// version 1 with a fresh id.
Mesh::Mesh(const Mesh& other)
    : MeshData(other),
      name(other.name),
      normals(other.normals),
      colors(other.colors),
      bounds_(other.bounds_) {}

// Unlike the copy constructor this keeps id_, since it is the same mesh with new content; the
// version bump signals the change.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    MeshData::operator=(other);
    name = other.name;
    normals = other.normals;
    colors = other.colors;
    bounds_ = other.bounds_;
    Changed();
    return *this;
}

Mesh::~Mesh() { Renderer::ForgetMesh(this); }

uint64_t Mesh::NextId() {
    // Atomic, so meshes made on different threads still get distinct ids. Relaxed order is enough
    // because nothing else is synchronised through the counter.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::SetVertices(const std::vector<Vector3>& v) {
    vertices = v;
    RecalculateBounds();
    Changed();
}

void Mesh::SetUVs(const std::vector<Vector2>& v) {
    uv = v;
    Changed();
}

void Mesh::SetNormals(const std::vector<Vector3>& v) {
    normals = v;
    Changed();
}

void Mesh::SetColors(const std::vector<Color>& v) {
    colors = v;
    Changed();
}

void Mesh::SetTriangles(const std::vector<int>& t) {
    // Both checks run before the assignment, which is what leaves the mesh unchanged on a throw.
    // With 4 vertices, indices 0 to 3 pass and 4 throws; an empty list passes and removes the
    // triangles.
    if (t.size() % 3 != 0)
        throw std::invalid_argument("Mesh \"" + name + "\": " + std::to_string(t.size()) +
                                    " triangle indices is not a multiple of 3");
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] < 0 || t[i] >= vertexCount())
            throw std::invalid_argument("Mesh \"" + name + "\": triangle index " + std::to_string(i) +
                                        " is " + std::to_string(t[i]) + ", outside the " +
                                        std::to_string(vertexCount()) + " vertices");
    triangles = t;
    Changed();
}

void Mesh::SetData(const MeshData& data) {
    vertices = data.vertices;
    uv = data.uv;
    triangles = data.triangles;
    normals.clear();
    colors.clear();
    MarkDirty();
}

void Mesh::SetData(MeshData&& data) {
    // Swapping hands the mesh's old arrays to the caller, so a MeshData refilled again and again
    // can reuse their storage.
    vertices.swap(data.vertices);
    uv.swap(data.uv);
    triangles.swap(data.triangles);
    data.Clear();
    normals.clear();
    colors.clear();
    MarkDirty();
}

void Mesh::Clear() {
    MeshData::Clear();
    normals.clear();
    colors.clear();
    bounds_ = Bounds();
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not zero, so the box is not stretched to the origin: x values 5
    // and 7 give 5..7, not 0..7.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Vertices that no usable triangle touches keep this zero normal.
    normals.assign(vertices.size(), Vector3(0, 0, 0));
    // The i + 2 test ignores a trailing partial triangle: of 7 indices, the last one is skipped.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount() || b >= vertexCount() || c >= vertexCount())
            continue;
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        float len = glm::length(n);
        // A triangle without area has no direction, and dividing by its zero length would give NaN
        // normals.
        if (len <= 0.0f) continue;
        n /= len;
        normals[a] = normals[b] = normals[c] = n;
    }
    Changed();
}

void Mesh::MarkDirty() {
    RecalculateBounds();
    Changed();
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    int n = vertexCount();
    for (int t : triangles)
        if (t < 0 || t >= n) return false;
    return true;
}

namespace {

std::map<std::string, std::shared_ptr<Mesh>>& namedMeshes() {
    static std::map<std::string, std::shared_ptr<Mesh>> m;
    return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Named(const std::string& meshName) {
    auto& m = namedMeshes();
    // Registered names come first, so registering "Cube" replaces the built-in one for later
    // lookups.
    if (auto it = m.find(meshName); it != m.end()) return it->second;
    if (meshName == "Cube") return Cube();
    if (meshName == "Quad") return Quad();
    if (meshName == "Sphere") return Sphere();
    if (meshName == "Cylinder") return Cylinder();
    if (meshName == "Capsule") return Capsule();
    if (meshName == "Cone") return Cone();
    return nullptr;
}

void Mesh::Register(const std::string& meshName, std::shared_ptr<Mesh> mesh) {
    namedMeshes()[meshName] = std::move(mesh);
}

std::vector<std::string> Mesh::Names() {
    std::vector<std::string> out = {"Capsule", "Cone", "Cube", "Cylinder", "Quad", "Sphere"};
    for (const auto& [n, mesh] : namedMeshes())
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

namespace {
// A small shape made of built-in ones, each placed, sized and coloured (vertex colours), so a
// many-part prop draws as one mesh of one object. Equal definitions share one mesh.
std::shared_ptr<Mesh> CompoundMesh(const Json& j, const ReadContext& c) {
    // Keyed by the dumped JSON text, so definitions that differ just in "name" get separate
    // meshes.
    static std::map<std::string, std::shared_ptr<Mesh>> interned;
    const std::string key = j.dump();
    if (auto it = interned.find(key); it != interned.end()) return it->second;
    auto parts = j.find("parts");
    if (parts == j.end() || !parts->is_array() || parts->empty()) c.Fail("a compound mesh needs a non-empty \"parts\" array");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "parts" && it.key() != "name") c.At(it.key()).Fail("unknown field \"" + it.key() + "\"");
    auto out = std::make_shared<Mesh>(j.value("name", std::string("Compound")));
    for (size_t i = 0; i < parts->size(); ++i) {
        const Json& p = (*parts)[i];
        ReadContext pc = c.At("parts").At(i);
        if (!p.is_object()) pc.Fail("expected a part object");
        std::shared_ptr<Mesh> shape;
        Vector3 position(0), scale(1);
        Quaternion rotation(1, 0, 0, 0);
        Color color(1, 1, 1, 1);
        Reflector r = Reflector::Reader(p, pc);
        // The mesh field takes the same forms as the codec below, so a part can itself be a
        // compound.
        r("mesh", shape);
        r("position", position);
        r("rotation", rotation);
        r("scale", scale);
        r("color", color);
        r.CheckAllUsed({});
        if (!shape) pc.Fail("a part needs a \"mesh\"");
        // Tested before the part is appended, against the running total. Built-in cubes have 36
        // vertices each, so 1820 of them (65520) fit and one more (65556) fails.
        if (shape->vertexCount() + out->vertexCount() > 65535) pc.Fail("too many vertices for one mesh");
        // Applied right to left: scale, rotate, then move. Point (1,0,0) scaled by 2, turned 90
        // degrees about z and moved by (0,3,0) ends at (0,5,0).
        const Matrix4x4 m = glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(rotation) *
                            glm::scale(Matrix4x4(1.0f), scale);
        // Taken before the part's vertices go in, so its index 0 maps to its own first vertex.
        const int base = out->vertexCount();
        for (int v = 0; v < shape->vertexCount(); ++v) {
            out->vertices.push_back(Vector3(m * Vector4(shape->vertices[static_cast<size_t>(v)], 1.0f)));
            out->uv.push_back(static_cast<size_t>(v) < shape->uv.size() ? shape->uv[static_cast<size_t>(v)] : Vector2(0));
            out->colors.push_back(color);
        }
        for (int t : shape->triangles) out->triangles.push_back(base + t);
    }
    // Normals come from the transformed positions, so uneven part scales need no separate normal
    // transform.
    out->RecalculateNormals();
    out->MarkDirty();
    // Stored last, so a definition that fails part way leaves nothing in the cache.
    interned[key] = out;
    return out;
}
}  // namespace

void FieldCodec<std::shared_ptr<Mesh>>::Read(const Json& j, std::shared_ptr<Mesh>& v, const ReadContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (j.is_object()) {
        v = CompoundMesh(j, c);
        return;
    }
    if (!j.is_string()) c.Fail("expected a mesh name or {\"parts\": [...]}");
    std::shared_ptr<Mesh> m = Mesh::Named(j.get<std::string>());
    if (!m) {
        std::string known;
        for (const std::string& n : Mesh::Names()) known += (known.empty() ? "" : ", ") + n;
        c.Fail("unknown mesh \"" + j.get<std::string>() + "\" (known: " + known + ")");
    }
    v = std::move(m);
}

void FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, Json& j) {
    if (v)
        j = v->name;
    else
        j = nullptr;
}

}  // namespace burrow
