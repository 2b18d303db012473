// GLRenderer: the OpenGL backend (GLES 3.0 subset; runs on desktop GL 3.3 core too).
//
// - Every scene draw is one glDrawElementsInstanced: per-instance model matrix, colour and
//   texture rectangle stream through one instance buffer, re-filled each frame.
// - Meshes live in GPU buffers keyed by the Mesh; a mesh whose version moved is re-uploaded into
//   the same buffers (glBufferSubData), reallocating only when it outgrows them.
// - Lit surfaces are flat-shaded from screen-space derivatives of the world position, so every
//   mesh looks faceted whatever its normals, with soft wrap lighting and a faint rim.
// - Shaders are GLSL ES 3.00 bodies; the version line is chosen for the context at run time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GLApi.h"
#include "engine/render/Renderer.h"

namespace burrow {

class GLContext;

class GLRenderer : public Renderer {
public:
    // Compiles the shaders in `ctx` (which must outlive the renderer); throws std::runtime_error
    // with the driver's log when a shader does not build.
    explicit GLRenderer(GLContext& ctx);
    ~GLRenderer() override;

    GLContext& context() { return ctx_; }

    // Buffer traffic, to check that in-place updates stay in place.
    struct UploadStats {
        int meshUploads = 0;        // mesh content sent to the GPU
        int meshReallocations = 0;  // of those, the ones that needed bigger buffers
    };
    const UploadStats& uploadStats() const { return uploads_; }
    // Meshes holding GPU buffers (a vertex array and two buffers each).
    int gpuMeshCount() const { return static_cast<int>(meshes_.size()); }
    // Waits for the GPU to finish the frame (for timing).
    void Finish();

protected:
    void OnBeginFrame() override;
    void OnEndFrame() override;
    void OnBeginCamera(const CameraPass& pass) override;
    void OnDraw(const Mesh& mesh, const Material& material, const InstanceData* instances,
                int count) override;
    void OnDrawUI(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices,
                  const std::vector<UIBatch>& batches) override;
    void OnUploadTexture(Texture& t, const uint8_t* rgba, bool created) override;
    void OnDestroyTexture(Texture& t) override;
    void OnForgetMesh(const Mesh* mesh) override;

private:
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1, tex = -1,
              alphaClip = -1, screen = -1;
        uint32_t passSerial = 0;  // the camera pass whose uniforms it holds
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        size_t vboBytes = 0, iboBytes = 0;
        uint32_t version = 0;
        int vertexCount = -1;
        int indexCount = 0;
        bool valid = false;
    };

    Program Build(const char* name, const char* vs, const char* fs);
    void Use(Program& p);
    GpuMesh* Prepare(const Mesh& mesh);
    void Upload(GpuMesh& g, const Mesh& mesh);
    void BindTexture(const Texture* t);
    void SetBlend(bool on);
    void SetDepth(bool test, bool write);
    // Grows a buffer bound at `target` to hold `bytes`, with headroom; true when it reallocated.
    bool Reserve(GLenum target, size_t& capacity, size_t bytes);

    GLContext& ctx_;
    const GLApi& gl_;
    Program lit_, unlit_, ui_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    GLuint instanceVbo_ = 0;
    size_t instanceBytes_ = 0, instanceCursor_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    size_t uiVboBytes_ = 0, uiIboBytes_ = 0;
    CameraPass pass_;
    uint32_t passSerial_ = 0;
    std::vector<uint8_t> staging_;
    UploadStats uploads_;
    // Bound state, to skip redundant calls.
    GLuint boundProgram_ = 0;
    GLuint boundTexture_ = 0;
    int blend_ = -1, depthTest_ = -1, depthWrite_ = -1;
};

}  // namespace burrow
