// RenderSystem: the frame's draw, as the World's render step.
//
// For every enabled camera of the world, in increasing depth: clear as the camera asks, gather
// what is active and inside its frustum (box test on world bounds, camera culling mask on layers)
// from MeshRenderers, SpriteRenderers, TextLabels and ParticleSystems, then draw
//   opaque:      grouped by material and mesh, one instanced draw per group; the meshes of a
//                material drawn once each and small (at most kMergeMeshVertices) are merged, per
//                colour and texture rectangle, into one world-space mesh drawn in one call. A merged
//                mesh is kept from frame to frame and rebuilt only when its members, their
//                contents or their placement change;
//   transparent: back to front (after sortingOrder), neighbours of the same group merged.
// Then the UI queued with Renderer::SubmitUI. Nothing is allocated once the scratch arrays have
// grown to the scene's size.
//
// Add it to the world yourself (world.AddSubsystem(&system)); it draws through the renderer
// given, which need not be the active one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace burrow {

class Camera;
class Material;

class RenderSystem : public Subsystem {
public:
    // Meshes up to this many vertices, drawn once in a frame, join their material's merged mesh.
    static constexpr int kMergeMeshVertices = 1024;
    // A merged mesh holds up to this many vertices; more objects start another.
    static constexpr int kMergedVertices = 65536;

    RenderSystem(World& world, Renderer& renderer) : world_(world), renderer_(renderer) {}

    void Render() override {
        if (drawing_) RenderFrame();
    }
    // Whether the world's render step draws; off, frames run without drawing (a headless run
    // draws only the frames it captures). RenderFrame draws either way.
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // Draws one frame now (also usable outside World::Frame, e.g. for a screenshot).
    void RenderFrame();

    Renderer& renderer() { return renderer_; }

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;  // the batch key's material: its shader and texture draw
        float depth;               // distance along the camera's forward, for sorting
        int sortingOrder;
        uint32_t sequence;  // gather order, for stable ties
        InstanceData instance;
    };
    void DrawCamera(Camera& cam, const CameraPass& pass);
    void Gather(Camera& cam);
    void Add(const Mesh* mesh, const Material* material, const InstanceData& inst, const Vector3& camPos,
             const Vector3& camForward, Vector3 center, int sortingOrder);
    void Flush(const std::vector<uint32_t>& order);
    void FlushOpaque();
    // Draws the single small meshes gathered in singles_ (all of one material).
    void DrawSingles(const Material& material);
    void DrawMerged(const Material& material, const uint32_t* members, int count);

    // What a merged mesh was built from, to tell when it must be built again.
    struct MergedMember {
        uint64_t meshId;
        uint32_t meshVersion;
        Matrix4x4 model;
        bool operator==(const MergedMember&) const = default;
    };
    struct MergedMesh {
        Mesh mesh{"Merged"};
        std::vector<MergedMember> members;
    };

    World& world_;
    Renderer& renderer_;
    bool drawing_ = true;
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<uint32_t> opaque_, transparent_;
    // Opaque draws are ordered by (material, mesh, gather order). A frame has thousands of draws
    // but few distinct pairs, so the draws are counted into one group per pair and only the
    // groups are sorted.
    struct DrawGroup {
        uint64_t material, mesh;
        uint32_t next;  // counts the group's draws, then the place of its next one
    };
    uint32_t GroupOf(uint64_t material, uint64_t mesh);
    void OrderOpaque();
    std::vector<DrawGroup> groups_;
    std::vector<uint32_t> groupSlots_;  // open addressing: group index + 1, 0 for empty
    std::vector<uint32_t> groupOrder_;
    std::vector<uint32_t> opaqueGroup_;  // group of each opaque draw, in gather order
    std::vector<uint32_t> sorted_;
    std::vector<InstanceData> batch_;
    std::vector<uint32_t> singles_;
    std::vector<MergedMember> members_;
    std::vector<std::unique_ptr<MergedMesh>> merged_;  // by use within a frame
    size_t mergedUsed_ = 0;
};

}  // namespace burrow
