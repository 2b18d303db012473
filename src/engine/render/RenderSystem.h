// RenderSystem: the frame's draw, as the World's render step.
//
// For every enabled camera of the world, in increasing depth: clear as the camera asks, gather
// what is active and inside its frustum (box test on world bounds, camera culling mask on layers)
// from MeshRenderers, SpriteRenderers, TextLabels and ParticleSystems, then draw
//   opaque:      grouped by material and mesh, one instanced draw per group;
//   transparent: back to front (after sortingOrder), neighbours of the same group merged.
// Then the UI queued with Renderer::SubmitUI. Nothing is allocated once the scratch arrays have
// grown to the scene's size.
//
// Add it to the world yourself (world.AddSubsystem(&system)); it draws through the renderer
// given, which need not be the active one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace burrow {

class Camera;
class Material;
class Mesh;

class RenderSystem : public Subsystem {
public:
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

    World& world_;
    Renderer& renderer_;
    bool drawing_ = true;
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<uint32_t> opaque_, transparent_;
    std::vector<InstanceData> batch_;
};

}  // namespace burrow
