/*
 * Turns the draw calls of a frame into OpenGL commands for one GLContext. Control runs from
 * OnBeginFrame through OnBeginCamera to OnDraw, where Prepare keeps the mesh's buffers current,
 * Use sends the camera's uniforms and the instance data is appended to a shared stream buffer.
 * Camera settings are only stored when a pass begins and reach a shader at its first draw in that
 * pass. Cached copies of the bound program, texture, blend and depth state let repeated settings
 * skip the driver, so code here that changes such state must keep the cache in step. UI is drawn
 * apart, with its own buffers and no depth.
 */
#include "engine/render/GLRenderer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace burrow {

namespace {

static_assert(sizeof(InstanceData) == 96, "the instance attributes expect 6 vec4s per instance");
static_assert(sizeof(UIVertex) == 32, "the UI attributes expect 8 floats per vertex");

// Attribute slots: 3-6 the model matrix columns, 7 the instance colour, 8 its texture rectangle.
constexpr GLuint kPos = 0, kUV = 1, kColor = 2, kModel = 3, kInstUV = 8;
constexpr int kVertexBytes = 24;  // position 3f, uv 2f, colour 4ub

// The shader bodies carry no #version line, because Build puts one in front. iUV holds the two
// corners of a texture rectangle and aUV picks a point between them: with iUV (0.5, 0, 1, 0.5), an
// aUV of (0.5, 1) samples (0.75, 0.5).
const char* kSceneVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUV;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vUV = iUV.xy + aUV * (iUV.zw - iUV.xy);
    vColor = aColor * iColor;
    gl_Position = uViewProj * world;
}
)";

// Flat shading: the face normal from the derivatives of the world position, turned to the viewer
// so winding never matters. Wrap lighting keeps shadowed faces soft; a faint rim separates shapes.
// A surface fully facing a white light shows exactly its material colour.
const char* kLitFS = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = normalize(uCameraPos - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;
    float wrap = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
    float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 4.0) * 0.08;
    vec4 albedo = texture(uTex, vUV) * vColor;
    // Ambient lifts the shadowed side; a face turned full to a white light shows its own colour.
    vec3 lit = albedo.rgb * (uAmbient + (vec3(1.0) - uAmbient) * uLightColor * wrap) + vec3(rim);
    fragColor = vec4(min(lit, vec3(1.0)), albedo.a);
}
)";

// A discarded pixel writes neither colour nor depth. OnDraw sets uAlphaClip per draw, and a
// negative value turns the test off, since even an alpha of 0 lies above it.
const char* kUnlitFS = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaClip;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    if (c.a <= uAlphaClip) discard;
    fragColor = c;
}
)";

// Positions are pixels from the top left with y down, while clip space has y up, hence the flipped
// sign. On an 800 x 600 screen the point (400, 150) becomes (0, 0.5).
const char* kUIVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUIFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
}
)";

// Adding 0.5 rounds to nearest instead of truncating: 0.5 gives 128, and 1.0 gives 255.5, which is
// cut to 255. Clamping first keeps values outside 0 to 1 from overflowing the byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

GLRenderer::GLRenderer(GLContext& ctx) : ctx_(ctx), gl_(ctx.gl()) {
    ctx_.MakeCurrent();
    lit_ = Build("lit", kSceneVS, kLitFS);
    unlit_ = Build("unlit", kSceneVS, kUnlitFS);
    ui_ = Build("ui", kUIVS, kUIFS);

    gl_.GenBuffers(1, &instanceVbo_);

    // The vertex array records the attribute layout and the index buffer binding, so OnDrawUI only
    // has to bind uiVao_ to get both back. The byte offsets 0, 8 and 16 follow from two floats of
    // position, two of uv and four of colour.
    gl_.GenVertexArrays(1, &uiVao_);
    gl_.GenBuffers(1, &uiVbo_);
    gl_.GenBuffers(1, &uiIbo_);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    gl_.EnableVertexAttribArray(kPos);
    gl_.VertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(0));
    gl_.EnableVertexAttribArray(kUV);
    gl_.VertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(8));
    gl_.EnableVertexAttribArray(kColor);
    gl_.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(16));
    gl_.BindVertexArray(0);

    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glm::ivec2 size = ctx_.Size();
    SetSize(size.x, size.y);
    CreateWhiteTexture();
    // Attached last, since the context keeps a plain pointer and may call into the renderer from
    // then on. If a shader fails to build, the constructor throws before the context has learned
    // of this object.
    ctx_.AttachRenderer(this);
}

// Detaches first so the context can no longer reach a renderer that is being torn down, then makes
// the context current because the GL deletions act on whichever context that is.
GLRenderer::~GLRenderer() {
    ctx_.DetachRenderer(this);
    ctx_.MakeCurrent();
    for (auto& [mesh, g] : meshes_) {
        gl_.DeleteVertexArrays(1, &g.vao);
        GLuint b[2] = {g.vbo, g.ibo};
        gl_.DeleteBuffers(2, b);
    }
    for (const auto& t : textures()) gl_.DeleteTextures(1, &t->handle_);
    GLuint b[3] = {instanceVbo_, uiVbo_, uiIbo_};
    gl_.DeleteBuffers(3, b);
    gl_.DeleteVertexArrays(1, &uiVao_);
    for (Program* p : {&lit_, &unlit_, &ui_}) gl_.DeleteProgram(p->id);
}

// Compiles both stages, links them and looks up the uniforms. A uniform the shader lacks gets
// location -1, which Use and OnDraw test before setting it; that is how one Program struct serves
// three different shader pairs.
GLRenderer::Program GLRenderer::Build(const char* name, const char* vs, const char* fs) {
    // GLSL ES gives fragment shaders no default float precision, so the ES header must declare
    // one. The header is passed as the first source string because #version has to come before any
    // other code.
    const char* header =
        gl_.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    auto compile = [&](GLenum type, const char* body) {
        GLuint s = gl_.CreateShader(type);
        const char* parts[2] = {header, body};
        gl_.ShaderSource(s, 2, parts, nullptr);
        gl_.CompileShader(s);
        GLint ok = 0;
        gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl_.GetShaderInfoLog(s, sizeof(log), nullptr, log);
            gl_.DeleteShader(s);
            throw std::runtime_error(std::string("GLRenderer: the ") + name +
                                     (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                     " shader does not compile: " + log);
        }
        return s;
    };
    GLuint v = compile(GL_VERTEX_SHADER, vs);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs);
    Program p;
    p.id = gl_.CreateProgram();
    gl_.AttachShader(p.id, v);
    gl_.AttachShader(p.id, f);
    gl_.LinkProgram(p.id);
    // Shaders still attached to a program are only marked for deletion, so they go away together
    // with the program.
    gl_.DeleteShader(v);
    gl_.DeleteShader(f);
    GLint ok = 0;
    gl_.GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl_.GetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        throw std::runtime_error(std::string("GLRenderer: the ") + name + " shaders do not link: " + log);
    }
    p.viewProj = gl_.GetUniformLocation(p.id, "uViewProj");
    p.lightDir = gl_.GetUniformLocation(p.id, "uLightDir");
    p.lightColor = gl_.GetUniformLocation(p.id, "uLightColor");
    p.ambient = gl_.GetUniformLocation(p.id, "uAmbient");
    p.cameraPos = gl_.GetUniformLocation(p.id, "uCameraPos");
    p.tex = gl_.GetUniformLocation(p.id, "uTex");
    p.alphaClip = gl_.GetUniformLocation(p.id, "uAlphaClip");
    p.screen = gl_.GetUniformLocation(p.id, "uScreen");
    // glUniform calls act on the current program, so it is bound for this one. The sampler stays
    // on unit 0 for good, the unit BindTexture uses, and unbinding afterwards agrees with the
    // initial boundProgram_ of 0.
    gl_.UseProgram(p.id);
    gl_.Uniform1i(p.tex, 0);
    gl_.UseProgram(0);
    return p;
}

// Makes `p` current and brings its camera uniforms up to date, at most once per pass for each
// program. The UI program has no uViewProj, so it would leave at the second test.
void GLRenderer::Use(Program& p) {
    if (boundProgram_ != p.id) {
        gl_.UseProgram(p.id);
        boundProgram_ = p.id;
    }
    if (p.passSerial == passSerial_ || p.viewProj < 0) return;
    // Uniform values live in the program object and survive switching to another one. Going from
    // lit to unlit and back within a pass therefore sends nothing again.
    p.passSerial = passSerial_;
    Matrix4x4 vp = pass_.projection * pass_.view;
    gl_.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &vp[0][0]);
    // Normalising a zero vector would put NaN into the shader, so a missing direction falls back
    // to straight down. The vector points the way the light travels; the shader negates it.
    Vector3 l =
        glm::length(pass_.lightDirection) > 0.0f ? glm::normalize(pass_.lightDirection) : Vector3(0, -1, 0);
    if (p.lightDir >= 0) gl_.Uniform3f(p.lightDir, l.x, l.y, l.z);
    if (p.lightColor >= 0)
        gl_.Uniform3f(p.lightColor, pass_.lightColor.r, pass_.lightColor.g, pass_.lightColor.b);
    if (p.ambient >= 0)
        gl_.Uniform3f(p.ambient, pass_.ambientColor.r, pass_.ambientColor.g, pass_.ambientColor.b);
    if (p.cameraPos >= 0) gl_.Uniform3f(p.cameraPos, pass_.position.x, pass_.position.y, pass_.position.z);
}

// blend_ is -1 while the GL state is unknown, which equals neither 0 nor 1, so the next call
// always reaches the driver.
void GLRenderer::SetBlend(bool on) {
    if (blend_ == static_cast<int>(on)) return;
    blend_ = on;
    if (on) {
        gl_.Enable(GL_BLEND);
        // Alpha gets a source factor of one so that the target's alpha adds up as coverage: 0.5
        // drawn over 0 stores 0.5, where the colour factors would store 0.25. Over an opaque pixel
        // it stays 0.5 + 1 * 0.5 = 1.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl_.Disable(GL_BLEND);
    }
}

// Test and write are cached separately, since transparent draws keep the test on while turning
// writes off. As with blend_, -1 means unknown and forces the call.
void GLRenderer::SetDepth(bool test, bool write) {
    if (depthTest_ != static_cast<int>(test)) {
        depthTest_ = test;
        if (test)
            gl_.Enable(GL_DEPTH_TEST);
        else
            gl_.Disable(GL_DEPTH_TEST);
    }
    if (depthWrite_ != static_cast<int>(write)) {
        depthWrite_ = write;
        gl_.DepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GLRenderer::BindTexture(const Texture* t) {
    // A texture handle means something only in the context that made it, so a texture this
    // renderer does not own is replaced by white_, as is a null one.
    if (!t || !Owns(t)) t = white_;
    GLuint id = t ? t->handle_ : 0;
    if (id == boundTexture_) return;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, id);
    boundTexture_ = id;
}

// Storage grows by a quarter beyond the request, with a floor of 256 bytes: 1000 bytes reserve
// 1250, 100 reserve 256. Reallocating discards the old contents, so callers must write everything
// again afterwards, not just the part that changed. The right buffer has to be bound at `target`
// beforehand.
bool GLRenderer::Reserve(GLenum target, size_t& capacity, size_t bytes) {
    if (bytes <= capacity) return false;
    capacity = std::max(bytes + bytes / 4, static_cast<size_t>(256));
    gl_.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    return true;
}

// Resets the GL state that the draws of this frame rely on. The size is read again here because a
// window may have been resized since the last frame.
void GLRenderer::OnBeginFrame() {
    ctx_.MakeCurrent();
    glm::ivec2 size = ctx_.Size();
    SetSize(size.x, size.y);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, ctx_.drawFramebuffer());
    gl_.Viewport(0, 0, size.x, size.y);
    // With LEQUAL, a later draw at exactly the same depth replaces the earlier one. Culling is off
    // so that both sides of a face show; the lit shader turns its normal towards the viewer to
    // match.
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_CULL_FACE);
    // Fresh storage for this frame's instances, so the last frame's draws need not finish first.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // On the first frame no storage exists yet, and OnDraw allocates it when the first instances
    // arrive.
    if (instanceBytes_ > 0)
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
    instanceCursor_ = 0;
    // Another context user may have changed anything; forget what is bound.
    boundProgram_ = 0;
    boundTexture_ = 0;
    blend_ = depthTest_ = depthWrite_ = -1;
}

void GLRenderer::OnEndFrame() {
    ctx_.MakeCurrent();
    // Hands the queued commands to the driver without waiting for them; Finish is the call that
    // waits.
    gl_.Flush();
}

// Copies the pass because Use reads it later, during the draws. Raising passSerial_ is what marks
// the uniforms held by every program as out of date.
void GLRenderer::OnBeginCamera(const CameraPass& pass) {
    pass_ = pass;
    ++passSerial_;
    GLbitfield bits = 0;
    if (pass.clearColor) {
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.ClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (pass.clearDepth) {
        // glClear obeys the depth mask, so a mask left off by a transparent draw or the UI would
        // make the depth clear do nothing. The colour mask above is opened for the same reason.
        SetDepth(true, true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) gl_.Clear(bits);
}

// Finds or creates the GPU buffers for `mesh` and refreshes them when its content moved; null
// means there is nothing to draw. Entries are keyed by address, so OnForgetMesh has to run before
// another mesh can take over that address. Adding entries never moves existing ones in an
// unordered_map, so the returned pointer holds until the entry is erased.
GLRenderer::GpuMesh* GLRenderer::Prepare(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(&mesh);
    GpuMesh& g = it->second;
    if (added) {
        gl_.GenVertexArrays(1, &g.vao);
        gl_.GenBuffers(1, &g.vbo);
        gl_.GenBuffers(1, &g.ibo);
        gl_.BindVertexArray(g.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl_.EnableVertexAttribArray(kPos);
        gl_.VertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(0));
        gl_.EnableVertexAttribArray(kUV);
        gl_.VertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(12));
        gl_.EnableVertexAttribArray(kColor);
        gl_.VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes,
                                reinterpret_cast<void*>(20));
        // Slots 3 to 8 advance once per instance rather than per vertex. Their pointers are left
        // unset here, since the offset into the instance buffer differs for each draw and OnDraw
        // supplies it.
        for (GLuint a = kModel; a <= kInstUV; ++a) {
            gl_.EnableVertexAttribArray(a);
            gl_.VertexAttribDivisor(a, 1);
        }
    }
    // Arrays written without MarkDirty still show up when their sizes changed.
    if (added || g.version != mesh.version() || g.vertexCount != mesh.vertexCount() ||
        g.indexCount != static_cast<int>(mesh.triangles.size()))
        Upload(g, mesh);
    return g.valid ? &g : nullptr;
}

void GLRenderer::Upload(GpuMesh& g, const Mesh& mesh) {
    // Version and counts are stored before the validity check, so a broken mesh is logged once per
    // change instead of at each draw. A mesh without indices is skipped silently.
    g.version = mesh.version();
    g.vertexCount = mesh.vertexCount();
    g.indexCount = static_cast<int>(mesh.triangles.size());
    g.valid = mesh.IsValid() && g.indexCount > 0;
    if (!g.valid) {
        if (g.indexCount > 0)
            Debug::LogError("GLRenderer: mesh \"" + mesh.name + "\" has triangle indices outside its " +
                            std::to_string(g.vertexCount) + " vertices; not drawn");
        return;
    }
    const size_t n = mesh.vertices.size();
    staging_.resize(n * kVertexBytes);
    // UVs and colours count only when there is exactly one per vertex; otherwise the whole mesh
    // gets uv (0, 0) and white, which leaves the other colour factors unchanged.
    const bool hasUV = mesh.uv.size() == n, hasColor = mesh.colors.size() == n;
    for (size_t i = 0; i < n; ++i) {
        uint8_t* d = staging_.data() + i * kVertexBytes;
        std::memcpy(d, &mesh.vertices[i], 12);
        Vector2 uv = hasUV ? mesh.uv[i] : Vector2(0);
        std::memcpy(d + 12, &uv, 8);
        Color c = hasColor ? mesh.colors[i] : Color(1);
        d[20] = ToByte(c.r);
        d[21] = ToByte(c.g);
        d[22] = ToByte(c.b);
        d[23] = ToByte(c.a);
    }
    ++uploads_.meshUploads;
    // The index buffer binding belongs to the bound vertex array. Without this line, the index
    // buffer calls below could hit the buffer of the mesh drawn before.
    gl_.BindVertexArray(g.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    bool grew = Reserve(GL_ARRAY_BUFFER, g.vboBytes, staging_.size());
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size()), staging_.data());
    size_t ib = mesh.triangles.size() * sizeof(int);
    grew |= Reserve(GL_ELEMENT_ARRAY_BUFFER, g.iboBytes, ib);
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), mesh.triangles.data());
    // Counted once even when both buffers grew. A mesh's first valid upload counts too, because
    // its capacities start at 0.
    if (grew) ++uploads_.meshReallocations;
}

// Draws `count` instances of one mesh with one material. Prepare must come before the instance
// buffer is bound, because an upload leaves the mesh's own vertex buffer bound instead.
void GLRenderer::OnDraw(const Mesh& mesh, const Material& material, const InstanceData* instances,
                        int count) {
    GpuMesh* g = Prepare(mesh);
    if (!g) return;
    const bool transparent = material.transparent();
    Program& p = material.shader() == ShaderKind::Lit ? lit_ : unlit_;
    Use(p);
    // For sprites the threshold drops pixels with an alpha of 0 or 1/255 (about 0.0039) and keeps
    // 2/255. The other kinds drawn by the unlit program pass -1, which keeps all of them.
    if (p.alphaClip >= 0)
        gl_.Uniform1f(p.alphaClip, material.shader() == ShaderKind::Sprite ? 0.004f : -1.0f);
    SetBlend(transparent);
    // Transparent surfaces are still hidden by nearer opaque ones but write no depth, so they do
    // not block what is drawn behind them later.
    SetDepth(true, !transparent);
    BindTexture(material.mainTexture());

    const size_t bytes = static_cast<size_t>(count) * sizeof(InstanceData);
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The cursor only moves forward within a frame, so data of draws already issued is not
    // overwritten. With 65536 bytes of storage and the cursor at 60000, 100 instances (9600 bytes)
    // do not fit: the new size is 69600 * 2 = 139200 and writing restarts at 0.
    if (instanceCursor_ + bytes > instanceBytes_) {
        // Reallocation orphans the old storage (the draws already issued keep theirs).
        instanceBytes_ = std::max((instanceCursor_ + bytes) * 2, static_cast<size_t>(64 * 1024));
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
        instanceCursor_ = 0;
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(instanceCursor_), static_cast<GLsizeiptr>(bytes),
                      instances);

    gl_.BindVertexArray(g->vao);
    const GLsizei stride = sizeof(InstanceData);
    // GL 3.3 and GLES 3.0 have no base-instance draw, so each draw moves the attribute pointers to
    // its own data instead. With the cursor at 9600, the matrix starts at 9600, the colour at 9664
    // and the texture rectangle at 9680. Each pointer captures the buffer bound to
    // GL_ARRAY_BUFFER, which must be instanceVbo_ here.
    for (GLuint i = 0; i < 6; ++i)
        gl_.VertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(instanceCursor_ + i * 16));
    gl_.DrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, count);
    instanceCursor_ += bytes;
}

void GLRenderer::OnDrawUI(const std::vector<UIVertex>& vertices, const std::vector<uint32_t>& indices,
                          const std::vector<UIBatch>& batches) {
    // Context, framebuffer and viewport are set again because queued UI can also be flushed by the
    // context's SwapBuffers or ReadPixels, outside the scene's draws.
    ctx_.MakeCurrent();
    gl_.BindFramebuffer(GL_FRAMEBUFFER, ctx_.drawFramebuffer());
    gl_.Viewport(0, 0, width(), height());
    gl_.UseProgram(ui_.id);
    boundProgram_ = ui_.id;
    gl_.Uniform2f(ui_.screen, static_cast<float>(width()), static_cast<float>(height()));
    SetBlend(true);
    SetDepth(false, false);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    size_t vb = vertices.size() * sizeof(UIVertex);
    Reserve(GL_ARRAY_BUFFER, uiVboBytes_, vb);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices.data());
    size_t ib = indices.size() * sizeof(uint32_t);
    Reserve(GL_ELEMENT_ARRAY_BUFFER, uiIboBytes_, ib);
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
    // With depth off, order alone decides what is on top, so batches are drawn as listed. The last
    // argument is a byte offset into the index buffer: firstIndex 6 becomes 24.
    for (const UIBatch& b : batches) {
        BindTexture(b.texture);
        gl_.DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
    }
    gl_.BindVertexArray(0);
}

// Storage and sampling settings are made once, on creation; later uploads overwrite the pixels in
// place and so need the same width and height.
void GLRenderer::OnUploadTexture(Texture& t, const uint8_t* rgba, bool created) {
    ctx_.MakeCurrent();
    gl_.ActiveTexture(GL_TEXTURE0);
    if (created) {
        gl_.GenTextures(1, &t.handle_);
        gl_.BindTexture(GL_TEXTURE_2D, t.handle_);
        GLint filter = t.linearFilter() ? GL_LINEAR : GL_NEAREST;
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        gl_.BindTexture(GL_TEXTURE_2D, t.handle_);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    // The upload bound this texture behind BindTexture's back, so the cache has to follow.
    boundTexture_ = t.handle_;
}

void GLRenderer::OnDestroyTexture(Texture& t) {
    ctx_.MakeCurrent();
    // Deleting a bound texture resets GL's binding to 0, and the driver may hand the same name out
    // again. A stale cache entry would then make BindTexture skip a new texture with that name.
    if (boundTexture_ == t.handle_) boundTexture_ = 0;
    gl_.DeleteTextures(1, &t.handle_);
}

// Uses the pointer only as a key and never reads through it. A mesh that was never drawn has no
// entry and costs no context switch.
void GLRenderer::OnForgetMesh(const Mesh* mesh) {
    auto it = meshes_.find(mesh);
    if (it == meshes_.end()) return;
    ctx_.MakeCurrent();
    gl_.DeleteVertexArrays(1, &it->second.vao);
    GLuint b[2] = {it->second.vbo, it->second.ibo};
    gl_.DeleteBuffers(2, b);
    meshes_.erase(it);
}

void GLRenderer::Finish() {
    ctx_.MakeCurrent();
    gl_.Finish();
}

}  // namespace burrow
