/*
 * Draws one frame of one world: the active cameras run in order of depth, and each gathers its
 * visible meshes, sprites, glyphs and particles as items, orders them and sends them to the
 * renderer in batches. items_ holds the draws, while the opaque, transparent and singles lists
 * hold indices into it, so it must not change between ordering and flushing. Opaque items are
 * grouped by material and mesh to save draw calls; transparent ones keep a strict back-to-front
 * order within each sorting order. Small meshes that occur once can be baked together, and those
 * baked meshes are kept from frame to frame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace burrow {

namespace {

size_t PairHash(uint64_t material, uint64_t mesh) {
    // The low bits of a product are poorly mixed, so they are shifted out before GroupOf masks the
    // hash down to a slot.
    return static_cast<size_t>((material * 0x9E3779B97F4A7C15ull ^ mesh * 0xC2B2AE3D27D4EB4Full) >> 20);
}

bool Visible(const Component* c, World& w, uint32_t mask) {
    const GameObject* go = c->gameObject;
    // Layer 3 tests bit value 8; the & 31 keeps the shift within the width of the mask.
    return go->world() == &w && c->isActiveAndEnabled() && (mask & (1u << (go->layer & 31)));
}

// Model matrix of a rectangle of size `s` at `pos`, facing the camera or the transform's plane.
Matrix4x4 RectMatrix(const Transform& t, const Quaternion& camRot, bool billboard, Vector2 s) {
    Matrix4x4 m;
    if (billboard) {
        // A billboard takes the camera's rotation and ignores the object's own; column 3 is the
        // translation.
        m = glm::mat4_cast(camRot);
        m[3] = Vector4(t.position(), 1.0f);
    } else {
        m = t.localToWorldMatrix();
        // The scale is already in `s`; keep only the orientation here.
        for (int i = 0; i < 3; ++i) {
            // An axis scaled to zero is left as it is, since dividing by its length would give
            // NaN.
            float len = glm::length(Vector3(m[i]));
            if (len > 0.0f) m[i] /= len;
        }
    }
    // Columns 0 and 1 are the rectangle's width and height axes, so the size goes on them alone.
    m[0] *= s.x;
    m[1] *= s.y;
    return m;
}

}  // namespace

void RenderSystem::RenderFrame() {
    renderer_.BeginFrame();
    // Reset once per frame, not per camera, so each camera's merged meshes take the slots after
    // those of the camera before.
    mergedUsed_ = 0;
    cameras_.clear();
    for (Camera* c : Camera::allCameras())
        if (c->gameObject->world() == &world_ && c->isActiveAndEnabled()) cameras_.push_back(c);
    // Insertion sort: stable, in place (std::stable_sort may allocate), and there are few cameras.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);

    // The first light of this world, else the scene-wide fallback.
    Vector3 lightDir = RenderSettings::lightDirection;
    Color lightColor = RenderSettings::lightColor;
    for (Light* l : Light::allLights())
        if (l->gameObject->world() == &world_ && l->isActiveAndEnabled()) {
            lightDir = l->transform->forward();
            lightColor = l->color * l->intensity;
            break;
        }

    // Even without a camera the renderer gets one BeginCamera, so FlushUI follows a begun pass in
    // each frame.
    if (cameras_.empty()) {
        CameraPass blank;
        renderer_.BeginCamera(blank);
    }
    for (Camera* cam : cameras_) {
        CameraPass pass;
        pass.view = cam->worldToCameraMatrix();
        pass.projection = cam->projectionMatrix();
        pass.position = cam->transform->position();
        pass.background = cam->backgroundColor;
        // SolidColor clears colour and depth, Nothing clears neither, and any other flag clears
        // depth alone.
        pass.clearColor = cam->clearFlags == CameraClearFlags::SolidColor;
        pass.clearDepth = cam->clearFlags != CameraClearFlags::Nothing;
        pass.lightDirection = lightDir;
        pass.lightColor = lightColor;
        pass.ambientColor = RenderSettings::ambientLight;
        DrawCamera(*cam, pass);
    }
    // Comes after the last camera, so the UI is flushed behind all world draws.
    renderer_.FlushUI();
    renderer_.EndFrame();
}

void RenderSystem::Add(const Mesh* mesh, const Material* material, const InstanceData& inst,
                       const Vector3& camPos, const Vector3& camForward, Vector3 center, int sortingOrder) {
    // The item keeps the batch key instead of the material itself, which lets copies that differ
    // only in colour share a group; the colour travels in the instance. Depth is measured along
    // the view axis, not as straight distance: an offset of (3, 0, 4) with forward (0, 0, 1) gives
    // 4. The sequence is taken before the push, so it equals the item's own index.
    Item it{mesh,
            material->batchKey(),
            glm::dot(center - camPos, camForward),
            sortingOrder,
            static_cast<uint32_t>(items_.size()),
            inst};
    items_.push_back(it);
    if (it.material->transparent()) {
        transparent_.push_back(it.sequence);
    } else {
        const uint32_t g = GroupOf(it.material->id(), mesh->id());
        // While gathering, next counts the group's members; OrderOpaque later turns it into a
        // write position. opaqueGroup_ runs parallel to opaque_ until then.
        ++groups_[g].next;
        opaqueGroup_.push_back(g);
        opaque_.push_back(it.sequence);
    }
}

uint32_t RenderSystem::GroupOf(uint64_t material, uint64_t mesh) {
    // Keeps the open-addressed table at most half full, so the probe below meets an empty slot and
    // ends. Sizes start at 256 and grow fourfold, staying powers of two as the masking needs: with
    // 128 groups present, 256 is less than 258 and the table becomes 1024.
    if (groupSlots_.size() < 2 * (groups_.size() + 1)) {
        groupSlots_.assign(std::max<size_t>(256, 4 * groupSlots_.size()), 0u);
        for (size_t g = 0; g < groups_.size(); ++g) {
            const size_t mask = groupSlots_.size() - 1;
            size_t h = PairHash(groups_[g].material, groups_[g].mesh);
            while (groupSlots_[h & mask]) ++h;
            // Slots store the group index plus one, because zero marks an empty slot.
            groupSlots_[h & mask] = static_cast<uint32_t>(g + 1);
        }
    }
    const size_t mask = groupSlots_.size() - 1;
    // Linear probing: a slot taken by another pair moves the search one further, and the first
    // empty slot proves the pair is new.
    for (size_t h = PairHash(material, mesh);; ++h) {
        uint32_t& slot = groupSlots_[h & mask];
        if (slot == 0) {
            groups_.push_back({material, mesh, 0});
            // The size after the push is the new index plus one, which is the stored form.
            slot = static_cast<uint32_t>(groups_.size());
            return slot - 1;
        }
        const DrawGroup& d = groups_[slot - 1];
        if (d.material == material && d.mesh == mesh) return slot - 1;
    }
}

// Lays out opaque_ by group with a counting sort, so just the groups are sorted by comparison and
// not the single draws.
void RenderSystem::OrderOpaque() {
    // By creation order, not address: where overlapping surfaces meet at equal depth the first
    // drawn wins, and the picture must not depend on what the heap did before.
    groupOrder_.resize(groups_.size());
    for (size_t g = 0; g < groups_.size(); ++g) groupOrder_[g] = static_cast<uint32_t>(g);
    std::sort(groupOrder_.begin(), groupOrder_.end(), [&](uint32_t a, uint32_t b) {
        const DrawGroup &x = groups_[a], &y = groups_[b];
        return x.material != y.material ? x.material < y.material : x.mesh < y.mesh;
    });
    uint32_t start = 0;
    for (uint32_t g : groupOrder_) {
        // Turns counts into start positions: groups of 3, 2 and 4 members start at 0, 3 and 5.
        const uint32_t count = groups_[g].next;
        groups_[g].next = start;
        start += count;
    }
    // Gather order within a group: the draws are laid out as they came.
    sorted_.resize(opaque_.size());
    // Each write moves its group's position on by one, which keeps the gather order within the
    // group.
    for (size_t i = 0; i < opaque_.size(); ++i) sorted_[groups_[opaqueGroup_[i]].next++] = opaque_[i];
    // The swap keeps both buffers for reuse. From here opaqueGroup_ no longer lines up with
    // opaque_.
    opaque_.swap(sorted_);
}

void RenderSystem::Gather(Camera& cam) {
    items_.clear();
    opaque_.clear();
    opaqueGroup_.clear();
    groups_.clear();
    // Must go with groups_.clear(): a slot left from the last camera would point at a group that
    // is gone.
    std::fill(groupSlots_.begin(), groupSlots_.end(), 0u);
    transparent_.clear();
    Plane planes[6];
    cam.CalculateFrustumPlanes(planes);
    const uint32_t mask = cam.cullingMask;
    const Vector3 camPos = cam.transform->position();
    const Vector3 camFwd = cam.transform->forward();
    const Quaternion camRot = cam.transform->rotation();

    // Most of a frame's renderers are guys' body parts: reading their objects only for a layer
    // that every layer passes would cost a cache miss each.
    const bool allLayers = mask == 0xffffffffu;
    for (MeshRenderer* r : ComponentList<MeshRenderer>::all()) {
        if (r->world() != &world_ || !r->isActiveAndEnabled()) continue;
        if (!allLayers && !(mask & (1u << (r->gameObject->layer & 31)))) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->triangles.empty()) continue;
        Bounds b = r->bounds();
        // Culled before any matrix is fetched or item stored, so a renderer outside the view costs
        // little more than its bounds.
        if (!Camera::TestPlanesAABB(planes, b)) continue;
        const Material* m = r->sharedMaterial();
        if (!m) m = Material::Default(ShaderKind::Lit).get();
        InstanceData inst;
        inst.model = r->transform->localToWorldMatrix();
        // Taken from the renderer's own material, because the batch key that Add stores may have
        // another colour.
        inst.color = m->color();
        Add(mesh, m, inst, camPos, camFwd, b.center, r->sortingOrder);
    }

    const Mesh* quad = Mesh::Quad().get();
    for (SpriteRenderer* s : SpriteRenderer::all()) {
        if (!Visible(s, world_, mask) || !Camera::TestPlanesAABB(planes, s->bounds())) continue;
        const Material* m = s->drawMaterial();
        InstanceData inst;
        inst.model = RectMatrix(*s->transform, camRot, s->billboard, s->worldSize());
        inst.color = s->color * m->color();
        inst.uvRect = s->uvRect();
        Add(quad, m, inst, camPos, camFwd, s->transform->position(), s->sortingOrder);
    }

    for (TextLabel* t : TextLabel::all()) {
        if (!Visible(t, world_, mask) || t->text.empty()) continue;
        if (!Camera::TestPlanesAABB(planes, t->bounds())) continue;
        const Material* m = t->drawMaterial();
        Vector3 s = t->transform->lossyScale();
        // The basis carries the label's facing, position and scale, and each glyph is placed
        // inside it.
        Matrix4x4 basis = RectMatrix(*t->transform, camRot, t->billboard, Vector2(s.x, s.y));
        Color c = t->color * m->color();
        Vector3 center = t->transform->position();
        for (const TextLabel::GlyphQuad& g : t->glyphs()) {
            InstanceData inst;
            Matrix4x4 local(1.0f);
            local[0][0] = g.size.x;
            local[1][1] = g.size.y;
            local[3] = Vector4(g.center, 0.0f, 1.0f);
            // The local matrix applies first. With glyph width 0.5, centre x 2 and label scale 3,
            // a quad corner at x 1 goes to 2.5 and then to 7.5 along the label's axis.
            inst.model = basis * local;
            inst.color = c;
            inst.uvRect = g.uvRect;
            // One depth for the whole label keeps its glyphs together when sorting.
            Add(quad, m, inst, camPos, camFwd, center, t->sortingOrder);
        }
    }

    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (!Visible(ps, world_, mask) || ps->particleCount() == 0) continue;
        if (!Camera::TestPlanesAABB(planes, ps->bounds())) continue;
        const Material* m = ps->drawMaterial();
        const Mesh* mesh = &ps->drawMesh();
        const bool cubes = ps->renderMode == ParticleRenderMode::Cube;
        const ParticleSystem::Particle* p = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            float size = ps->SizeOf(p[i]);
            InstanceData inst;
            // Cubes tumble about two axes at different rates. Billboards spin about their own z
            // first and are then turned to the camera, so they keep facing it.
            Quaternion spin = cubes
                                  ? Euler(Vector3(p[i].rotation, p[i].rotation * 0.7f, 0))
                                  : camRot * glm::angleAxis(p[i].rotation * Mathf::Deg2Rad, Vector3(0, 0, 1));
            inst.model = glm::mat4_cast(spin);
            inst.model[0] *= size;
            inst.model[1] *= size;
            inst.model[2] *= size;
            // Particle positions are already in world space, so the system's own transform is left
            // out here.
            inst.model[3] = Vector4(p[i].position, 1.0f);
            inst.color = ps->ColorOf(p[i]) * m->color();
            Add(mesh, m, inst, camPos, camFwd, p[i].position, ps->sortingOrder);
        }
    }
}

// Joins just neighbouring items with the same mesh and material, because the given order must be
// kept: a run of A, A, B, A becomes three draws.
void RenderSystem::Flush(const std::vector<uint32_t>& order) {
    size_t i = 0;
    while (i < order.size()) {
        const Item& first = items_[order[i]];
        batch_.clear();
        size_t j = i;
        while (j < order.size() && items_[order[j]].mesh == first.mesh &&
               items_[order[j]].material == first.material) {
            batch_.push_back(items_[order[j]].instance);
            ++j;
        }
        renderer_.Draw(*first.mesh, *first.material, batch_.data(), static_cast<int>(batch_.size()));
        i = j;
    }
}

namespace {
// Compares exactly, since a merged draw has one colour and one texture rectangle for all its
// members.
bool SameLook(const InstanceData& a, const InstanceData& b) { return a.color == b.color && a.uvRect == b.uvRect; }
// Any order that keeps equal colours and texture rectangles together.
bool LookBefore(const InstanceData& a, const InstanceData& b) {
    for (int i = 0; i < 4; ++i)
        if (a.color[i] != b.color[i]) return a.color[i] < b.color[i];
    for (int i = 0; i < 4; ++i)
        if (a.uvRect[i] != b.uvRect[i]) return a.uvRect[i] < b.uvRect[i];
    return false;
}
}  // namespace

// Expects the order OrderOpaque leaves: materials in one run each, and within them one run per
// mesh. A mesh with several instances is drawn instanced; a small mesh with one instance is set
// aside for merging.
void RenderSystem::FlushOpaque() {
    const std::vector<uint32_t>& order = opaque_;
    size_t i = 0;
    while (i < order.size()) {
        const Material* material = items_[order[i]].material;
        singles_.clear();
        while (i < order.size() && items_[order[i]].material == material) {
            const Mesh* mesh = items_[order[i]].mesh;
            size_t j = i;
            while (j < order.size() && items_[order[j]].material == material && items_[order[j]].mesh == mesh) ++j;
            if (j - i == 1 && mesh->vertexCount() <= kMergeMeshVertices) {
                singles_.push_back(order[i]);
            } else {
                batch_.clear();
                for (size_t k = i; k < j; ++k) batch_.push_back(items_[order[k]].instance);
                renderer_.Draw(*mesh, *material, batch_.data(), static_cast<int>(batch_.size()));
            }
            i = j;
        }
        // Done before the next material starts, because singles_ is shared and its members must
        // all have this material.
        if (!singles_.empty()) DrawSingles(*material);
    }
}

void RenderSystem::DrawSingles(const Material& material) {
    const std::vector<Item>& items = items_;
    // The index breaks ties, so an unchanged scene gives the same member order each frame and
    // DrawMerged can find its baked mesh again.
    std::sort(singles_.begin(), singles_.end(), [&](uint32_t a, uint32_t b) {
        if (LookBefore(items[a].instance, items[b].instance)) return true;
        if (LookBefore(items[b].instance, items[a].instance)) return false;
        return a < b;
    });
    size_t i = 0;
    while (i < singles_.size()) {
        const InstanceData& look = items[singles_[i]].instance;
        size_t j = i;
        int vertices = 0;
        // The first member is taken whatever its size, so the loop moves on even if one mesh alone
        // passes the vertex limit.
        while (j < singles_.size() && SameLook(items[singles_[j]].instance, look) &&
               (j == i || vertices + items[singles_[j]].mesh->vertexCount() <= kMergedVertices)) {
            vertices += items[singles_[j]].mesh->vertexCount();
            ++j;
        }
        // A lone mesh is drawn directly, as baking it would save no draw call.
        if (j - i == 1)
            renderer_.Draw(*items[singles_[i]].mesh, material, &look, 1);
        else
            DrawMerged(material, singles_.data() + i, static_cast<int>(j - i));
        i = j;
    }
}

// Bakes several meshes into one in world space, and reuses the bake from the slot at the same
// position while its members match.
void RenderSystem::DrawMerged(const Material& material, const uint32_t* members, int count) {
    members_.clear();
    for (int k = 0; k < count; ++k) {
        const Item& it = items_[members[k]];
        // Mesh id, mesh version and model matrix make up the key: a moved object, an edited mesh
        // or a changed member order forces a rebuild. Colour is not part of it, since it is passed
        // with the draw.
        members_.push_back({it.mesh->id(), it.mesh->version(), it.instance.model});
    }
    // Slots are handed out in draw order, so one more merge early in the frame shifts the later
    // ones onto other bakes and rebuilds them. Holding them by pointer keeps each mesh at its
    // address when the list grows.
    if (mergedUsed_ == merged_.size()) merged_.push_back(std::make_unique<MergedMesh>());
    MergedMesh& m = *merged_[mergedUsed_++];
    if (m.members != members_) {
        m.members.assign(members_.begin(), members_.end());
        Mesh& out = m.mesh;
        out.vertices.clear();
        out.uv.clear();
        out.colors.clear();
        out.normals.clear();
        out.triangles.clear();
        bool anyUV = false, anyColor = false;
        for (int k = 0; k < count; ++k) {
            const Mesh& src = *items_[members[k]].mesh;
            // If one source has a full uv or colour array, the merged mesh needs one for all its
            // vertices, and sources without it are padded below.
            anyUV |= src.uv.size() == src.vertices.size();
            anyColor |= src.colors.size() == src.vertices.size();
        }
        for (int k = 0; k < count; ++k) {
            const Mesh& src = *items_[members[k]].mesh;
            const Matrix4x4& model = items_[members[k]].instance.model;
            // Indices shift by the vertices already present: after a mesh with 4 vertices, index 2
            // of the next becomes 6. It must be read before this source's vertices are added.
            const int base = out.vertexCount();
            for (const Vector3& v : src.vertices) out.vertices.push_back(Vector3(model * Vector4(v, 1.0f)));
            // What the backend reads for a mesh without them: uv 0, colour white.
            const bool hasUV = src.uv.size() == src.vertices.size();
            const bool hasColor = src.colors.size() == src.vertices.size();
            if (anyUV)
                for (size_t v = 0; v < src.vertices.size(); ++v) out.uv.push_back(hasUV ? src.uv[v] : Vector2(0));
            if (anyColor)
                for (size_t v = 0; v < src.vertices.size(); ++v)
                    out.colors.push_back(hasColor ? src.colors[v] : Color(1, 1, 1, 1));
            for (int t : src.triangles) out.triangles.push_back(base + t);
        }
        out.MarkDirty();
    }
    InstanceData inst = items_[members[0]].instance;
    // The vertices are already in world space, so the model matrix is identity. The first member's
    // colour and uvRect stand for all, as DrawSingles groups equal looks.
    inst.model = Matrix4x4(1.0f);
    renderer_.DrawMerged(m.mesh, material, inst, count);
}

void RenderSystem::DrawCamera(Camera& cam, const CameraPass& pass) {
    renderer_.BeginCamera(pass);
    Gather(cam);
    const std::vector<Item>& items = items_;
    OrderOpaque();
    std::sort(transparent_.begin(), transparent_.end(), [&](uint32_t a, uint32_t b) {
        const Item &x = items[a], &y = items[b];
        if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
        // Farther items go first so nearer ones blend over them: depth 9 is drawn before depth 4.
        // Equal depths fall back to gather order, which keeps a label's glyphs in sequence.
        if (x.depth != y.depth) return x.depth > y.depth;
        return a < b;
    });
    // Opaque surfaces go first so that the transparent ones can blend over them.
    FlushOpaque();
    Flush(transparent_);
}

}  // namespace burrow
