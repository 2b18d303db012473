#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>

#include "engine/render/Renderer.h"

namespace burrow {

Mesh::Mesh(const Mesh& other)
    : MeshData(other),
      name(other.name),
      normals(other.normals),
      colors(other.colors),
      bounds_(other.bounds_) {}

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
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0, 0, 0));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount() || b >= vertexCount() || c >= vertexCount())
            continue;
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        float len = glm::length(n);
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

void FieldCodec<std::shared_ptr<Mesh>>::Read(const Json& j, std::shared_ptr<Mesh>& v, const ReadContext& c) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) c.Fail("expected a mesh name");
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
