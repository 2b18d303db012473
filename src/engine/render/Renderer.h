// Renderer: the drawing backend behind one small interface, reached through Renderer::Instance().
//
// Decisions:
// - Two backends: GLRenderer (GLES 3.0 subset, also on desktop GL 3.3 core) and NullRenderer
//   (draws nothing, counts the same draw calls, triangles and instances the GL backend would).
// - The scene reaches the backend as instanced draws only: RenderSystem groups what is visible by
//   mesh and material and hands each group over with one InstanceData per object (model matrix,
//   colour, texture rectangle). A single character and a crowd of 400 cost one call each. Small
//   meshes drawn once each (field chunks) come merged into one world-space mesh per material and
//   colour, drawn as a single instance.
// - The UI is submitted as indexed triangles in screen pixels (origin top-left, y down), queued,
//   and drawn after the 3D scene in submission order; consecutive submissions with the same texture
//   merge into one draw call. The queue is flushed by RenderSystem after the scene and, for
//   anything submitted later, by GLContext before it swaps or reads pixels. UI queued in an earlier
//   frame that nobody presented (a headless frame without a screenshot) is dropped when the next
//   frame begins or the next frame's UI arrives, so it is never drawn twice and never piles up
//   over frames that are not drawn at all.
// - Every frame ends with EndFrame, which hands the backend's queued work to the driver: an
//   offscreen context is never swapped, and a driver left to queue frame after frame holds their
//   storage until it runs out of memory.
// - The contract calls (CreateTexture, UpdateTexture, WhiteTexture, SubmitUI, ScreenWidth/Height)
//   are static and act on the active renderer, so `Renderer::SubmitUI(...)` and
//   `Renderer::Instance()->SubmitUI(...)` mean the same. Without a renderer they do nothing and
//   the screen reads as the game's reference size, 1080x1920.
// - Textures belong to the renderer that made them and die with it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.h"

namespace burrow {

class Mesh;
class Material;
class Renderer;

// An RGBA8 image held by a backend.
class Texture {
public:
    int width = 0;
    int height = 0;

    bool linearFilter() const { return linear_; }
    // Id of the renderer that made it (Renderer::id()).
    uint64_t ownerId() const { return ownerId_; }

private:
    friend class Renderer;
    friend class GLRenderer;
    bool linear_ = true;
    uint64_t ownerId_ = 0;
    uint32_t handle_ = 0;  // backend object (a GL texture name)
};

struct UIVertex {
    Vector2 position;  // screen pixels, origin top-left, y down
    Vector2 uv;
    Color color;
};

// What the last frame cost; reset when a frame begins.
struct RenderStats {
    int drawCalls = 0;    // every draw call, scene and UI
    int triangles = 0;    // every triangle drawn, counting each instance
    int instances = 0;    // objects drawn by the scene's instanced calls
    int uiDrawCalls = 0;  // the part of drawCalls spent on the UI
};

// One object of an instanced draw.
struct InstanceData {
    Matrix4x4 model{1.0f};
    Color color{1, 1, 1, 1};     // multiplies texture and vertex colour
    Vector4 uvRect{0, 0, 1, 1};  // texture rectangle (u0, v0, u1, v1) the mesh's 0..1 uv maps onto
};

// What a camera hands the backend before its draws.
struct CameraPass {
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 position{0, 0, 0};
    Color background{0, 0, 0, 1};
    bool clearColor = true;
    bool clearDepth = true;
    Vector3 lightDirection{0, -1, 0};  // the way the light travels, unit length
    Color lightColor{1, 1, 1, 1};
    Color ambientColor{0.4f, 0.4f, 0.4f, 1};
};

class Renderer {
public:
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    // ---- the shared contract (act on the active renderer) ----

    // The renderer made last (or made active with MakeActive), or null.
    static Renderer* Instance() { return instance_; }
    static int ScreenWidth();
    static int ScreenHeight();
    // An RGBA8 texture of w x h pixels, rows top first; null (with a logged error) for a size below
    // 1, missing pixels or no active renderer.
    static Texture* CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter);
    // Replaces every pixel of a texture of the active renderer.
    static void UpdateTexture(Texture* texture, const uint8_t* rgba);
    // A 1x1 opaque white texture of the active renderer.
    static const Texture* WhiteTexture();
    // Queues UI triangles (indices into `vertices`); a null texture draws untextured. A submission
    // with an index out of range or a count not a multiple of 3 is refused with a logged error.
    static void SubmitUI(const Texture* tex, const UIVertex* vertices, int vertexCount,
                         const uint16_t* indices, int indexCount);

    // ---- the backend, as RenderSystem drives it ----

    void MakeActive() { instance_ = this; }
    // Unique over the process, so holders of a texture can tell a new renderer from an old one.
    uint64_t id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = RenderStats(); }

    // Starts a frame: resets the stats, drops UI left from an earlier frame and targets the screen.
    void BeginFrame();
    // Starts a camera's pass: clears as it asks and takes its matrices and light.
    void BeginCamera(const CameraPass& pass);
    // Draws `count` instances of a mesh with a material (the material's shader and texture; the
    // colour comes from each instance).
    void Draw(const Mesh& mesh, const Material& material, const InstanceData* instances, int count);
    // Draws a mesh that merges `objects` objects already placed in world space, as one instance.
    void DrawMerged(const Mesh& merged, const Material& material, const InstanceData& instance, int objects);
    // Draws the queued UI and empties the queue.
    void FlushUI();
    // Ends the frame: the backend submits what it queued.
    void EndFrame();
    // Frames begun since this renderer was made.
    int64_t framesDrawn() const { return framesDrawn_; }
    bool hasQueuedUI() const { return !uiBatches_.empty(); }

    void DestroyTexture(Texture* texture);

    // A mesh is going away: every live renderer drops what it holds for it.
    static void ForgetMesh(const Mesh* mesh);

protected:
    Renderer();
    void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // Whether a texture was made by this renderer.
    bool Owns(const Texture* t) const { return t && t->ownerId_ == id_; }
    // Derived constructors call this once their texture upload works.
    void CreateWhiteTexture();
    const std::vector<std::unique_ptr<Texture>>& textures() const { return textures_; }

    struct UIBatch {
        const Texture* texture;
        int firstIndex;
        int indexCount;
    };

    virtual void OnBeginFrame() {}
    virtual void OnEndFrame() {}
    virtual void OnBeginCamera(const CameraPass& pass) { (void)pass; }
    virtual void OnDraw(const Mesh& mesh, const Material& material, const InstanceData* instances,
                        int count) {
        (void)mesh, (void)material, (void)instances, (void)count;
    }
    virtual void OnDrawUI(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices,
                          const std::vector<UIBatch>& batches) {
        (void)vertices, (void)indices, (void)batches;
    }
    // Makes the backend object of a new texture, or refreshes its pixels.
    virtual void OnUploadTexture(Texture& t, const uint8_t* rgba, bool created) {
        (void)t, (void)rgba, (void)created;
    }
    virtual void OnDestroyTexture(Texture& t) { (void)t; }
    virtual void OnForgetMesh(const Mesh* mesh) { (void)mesh; }

    const Texture* white_ = nullptr;

private:
    Texture* MakeTexture(int w, int h, const uint8_t* rgba, bool linearFilter);
    void QueueUI(const Texture* tex, const UIVertex* vertices, int vertexCount, const uint16_t* indices,
                 int indexCount);
    void DropStaleUI();

    static Renderer* instance_;
    Renderer* previous_ = nullptr;
    uint64_t id_ = 0;
    int width_ = 0;
    int height_ = 0;
    RenderStats stats_;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<UIVertex> uiVertices_;
    std::vector<uint32_t> uiIndices_;
    std::vector<UIBatch> uiBatches_;
    int uiFrame_ = 0;  // Time::frameCount when the queued UI was submitted
    int64_t framesDrawn_ = 0;
};

}  // namespace burrow
