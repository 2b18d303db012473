/*
 * Flattens meshes into a sorted list of coloured 2D triangles once, then replays that list on each
 * draw. Capture gathers parts through CollectParts and hands them to SetParts, which projects,
 * culls, shades, sorts and scales them into triangles_. Populate only places and tints the result.
 * Changing yaw, pitch, axes or light therefore shows only after SetParts or Capture runs again,
 * while padding, color and tint act at once.
 */
#include "engine/ui/MeshImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIDrawList.h"

namespace burrow {

namespace {
void Collect(const Transform* t, const Matrix4x4& toRoot, bool isRoot, std::vector<MeshImage::Part>& out) {
    const GameObject* go = t->gameObject();
    // Returning before the recursion hides the whole subtree of an inactive object.
    if (!isRoot && !go->activeSelf()) return;
    const MeshRenderer* renderer = go->GetComponent<MeshRenderer>();
    const MeshFilter* filter = go->GetComponent<MeshFilter>();
    // An object lacking any of these adds no part, but its children are still visited. The matrix
    // product cancels the root's own placement, so the picture doesn't depend on where the model
    // stands.
    if (renderer && renderer->enabled() && filter && filter->sharedMesh() && renderer->sharedMaterial())
        out.push_back({filter->sharedMesh(), toRoot * t->localToWorldMatrix(), renderer->sharedMaterial()->color()});
    for (const Transform* c : t->children()) Collect(c, toRoot, false, out);
}
}  // namespace

void MeshImage::CollectParts(const GameObject* root, std::vector<Part>& out) {
    if (!root) return;
    Collect(root->transform(), root->transform()->worldToLocalMatrix(), true, out);
}

void MeshImage::Capture(const GameObject* root) {
    std::vector<Part> parts;
    CollectParts(root, parts);
    SetParts(parts);
}

void MeshImage::SetParts(const std::vector<Part>& parts) {
    triangles_.clear();
    // View frame: x right, y up, z toward the viewer, turned by yaw and tilted by pitch.
    Vector3 U = glm::length(up) > 0 ? glm::normalize(up) : Vector3(0, 1, 0);
    // Removes the part of front that runs along up, making the axes perpendicular. If front is
    // parallel to up nothing is left, and -z is used.
    Vector3 F = front - U * glm::dot(front, U);
    F = glm::length(F) > 1e-6f ? glm::normalize(F) : Vector3(0, 0, -1);
    Vector3 R = glm::cross(U, F);
    const float cy = std::cos(glm::radians(yaw)), sy = std::sin(glm::radians(yaw));
    const float cp = std::cos(glm::radians(pitch)), sp = std::sin(glm::radians(pitch));
    auto view = [&](Vector3 p) {
        // Yaw turns x and z first, then pitch tilts y and z. At a pitch of 20 an upward normal
        // gets z = sin 20, about 0.34, so top faces turn toward the viewer.
        float x = glm::dot(p, R), y = glm::dot(p, U), z = glm::dot(p, F);
        float x1 = x * cy - z * sy, z1 = x * sy + z * cy;
        return Vector3(x1, y * cp - z1 * sp, y * sp + z1 * cp);
    };
    // L points back toward the light, against its travel, so a positive dot product means a lit
    // face.
    Vector3 L = glm::length(lightDirection) > 0 ? -glm::normalize(lightDirection) : Vector3(0, 0, 1);
    Vector2 lo(1e30f), hi(-1e30f);
    for (const Part& part : parts) {
        const Mesh& m = *part.mesh;
        // A mirroring matrix reverses the winding, so the normal must be negated or the wrong
        // faces would be culled.
        const bool mirrored = glm::determinant(glm::mat3(part.model)) < 0.0f;
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            Vector3 v[3];
            Color vertexColor(0);
            for (int k = 0; k < 3; ++k) {
                const size_t index = static_cast<size_t>(m.triangles[t + static_cast<size_t>(k)]);
                v[k] = view(Vector3(part.model * Vector4(m.vertices[index], 1.0f)));
                // Vertices without a stored colour count as white; the three are then averaged
                // into one flat colour.
                vertexColor += index < m.colors.size() ? m.colors[index] : Color(1, 1, 1, 1);
            }
            vertexColor /= 3.0f;
            Vector3 n = glm::cross(v[1] - v[0], v[2] - v[0]);
            if (mirrored) n = -n;
            // Edge-on and degenerate triangles go too, which also keeps normalize away from a zero
            // vector. Only kept triangles widen lo and hi.
            if (n.z <= 0.0f || glm::length(n) < 1e-12f) continue;  // faces away
            n = glm::normalize(n);
            // With ambient 0.55 and a dot product of 0.5 the face gets 0.55 + 0.45 * 0.5 = 0.775.
            float light = ambient + (1.0f - ambient) * std::max(0.0f, glm::dot(n, L));
            Triangle tri;
            for (int k = 0; k < 3; ++k) {
                tri.p[k] = Vector2(v[k]);
                lo = glm::min(lo, tri.p[k]);
                hi = glm::max(hi, tri.p[k]);
            }
            const Color base = part.color * vertexColor;
            tri.color = Color(Vector3(base) * light, base.a);
            tri.depth = (v[0].z + v[1].z + v[2].z) / 3.0f;
            triangles_.push_back(tri);
        }
    }
    // With no triangles lo and hi still hold their starting values, so there is nothing to fit.
    if (triangles_.empty()) return;
    // z grows toward the viewer, so ascending depth draws far triangles first; the stable sort
    // keeps mesh order among equal depths.
    std::stable_sort(triangles_.begin(), triangles_.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth < b.depth; });
    // Into the unit square, centred, keeping the proportions.
    Vector2 size = hi - lo;
    // A 4 x 2 picture is divided by 4: x spans 0 to 1 and y 0.25 to 0.75. The lower bound avoids
    // dividing by zero.
    float extent = std::max(std::max(size.x, size.y), 1e-6f);
    Vector2 centre = (lo + hi) * 0.5f;
    for (Triangle& tri : triangles_)
        for (Vector2& p : tri.p) p = (p - centre) / extent + Vector2(0.5f);
}

void MeshImage::Populate(UIDrawList& out, const UILayout& layout, float alpha) {
    const Rect& r = layout.rect;
    if (r.width <= 0.0f || r.height <= 0.0f || triangles_.empty()) return;
    Renderer* renderer = Renderer::Instance();
    const Texture* tex = renderer ? renderer->WhiteTexture() : nullptr;
    // The limit of 0.45 leaves at least a tenth of the shorter side for the picture.
    const float pad = Mathf::Clamp(padding, 0.0f, 0.45f);
    const float side = std::min(r.width, r.height) * (1.0f - 2.0f * pad);
    const Vector2 origin = r.center() - Vector2(side * 0.5f);
    const Color tintAlpha = VertexColor(alpha);
    constexpr size_t kChunk = 3000;  // triangles per primitive, well inside 16-bit indices
    for (size_t first = 0; first < triangles_.size(); first += kChunk) {
        size_t last = std::min(triangles_.size(), first + kChunk);
        uint16_t base = out.Begin(tex, static_cast<int>((last - first) * 3));
        for (size_t i = first; i < last; ++i) {
            const Triangle& tri = triangles_[i];
            Color c = tri.color * tintAlpha;
            for (const Vector2& p : tri.p) out.Vertex(layout.ToScreen(origin + p * side), Vector2(0.5f), c);
            // Each chunk is its own primitive, so the offset restarts at i - first and adds to
            // that chunk's base.
            uint16_t k = static_cast<uint16_t>(base + (i - first) * 3);
            out.Triangle(k, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 2));
        }
    }
}

// The cached triangles are not registered, only the settings they are built from.
void MeshImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("yaw", yaw);
    r("pitch", pitch);
    r("up", up);
    r("front", front);
    r("lightDirection", lightDirection);
    r("ambient", ambient);
    r("padding", padding);
}

}  // namespace burrow
