// GLContext in the browser: a WebGL 2 context on the page's canvas ("#canvas"). WebGL 2 is
// GLES 3.0, so the renderer runs unchanged with "#version 300 es" shaders. The page shows the
// drawing buffer when the frame's callback returns; there is no offscreen target here.
#include "engine/render/GLContext.h"

#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace burrow {

namespace {
// Kept outside any GLContext because a failed Create returns no object to ask. A later success
// does not clear it, so the text means something only after a null result.
std::string& lastError() {
    static std::string e;
    return e;
}
// Not an owner: it lets MakeCurrent skip redundant switches, and the destructor resets it so that
// it never points at a dead context.
GLContext* currentContext = nullptr;
constexpr const char* kCanvas = "#canvas";
}  // namespace

const std::string& GLContext::LastError() { return lastError(); }

std::unique_ptr<GLContext> GLContext::CreateWindow(const char* title, int w, int h, bool resizable) {
    (void)title, (void)w, (void)h, (void)resizable;
    // The page decides the canvas size, so the arguments are dropped; the 4 samples only turn
    // antialiasing on.
    return Create(nullptr, 0, 0, 0, false, 4);
}

std::unique_ptr<GLContext> GLContext::CreateOffscreen(int w, int h, int samples) {
    (void)w, (void)h, (void)samples;
    lastError() = "the browser has no offscreen GL target";
    return nullptr;
}

std::unique_ptr<GLContext> GLContext::Create(const char* title, int w, int h, uint32_t windowFlags,
                                             bool offscreen, int samples) {
    (void)title, (void)w, (void)h, (void)windowFlags, (void)offscreen;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    // WebGL takes a yes or no here, not a count: 4 gives antialiasing, 1 or 0 gives none.
    attrs.antialias = samples > 1 ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The browser may discard the picture once it has been shown, so ReadPixels has to run in the
    // same frame callback as the drawing it captures.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attrs.failIfMajorPerformanceCaveat = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attrs);
    if (handle <= 0) {
        lastError() = "this browser gives no WebGL 2 context (error " + std::to_string(static_cast<int>(handle)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(handle);
    std::unique_ptr<GLContext> ctx(new GLContext());
    // The handle is an integer carried in a pointer-sized field. It must be cast back through
    // intptr_t and never dereferenced.
    ctx->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
    const char* missing = nullptr;
    if (!ctx->gl_.Load(&missing)) {
        lastError() = std::string("WebGL lacks ") + (missing ? missing : "a GL function");
        // Dropping ctx here also destroys the WebGL context, since context_ is already set.
        return nullptr;
    }
    ctx->gl_.es = true;
    currentContext = ctx.get();
    return ctx;
}

bool GLContext::MakeFramebuffers(int w, int h, int samples) {
    (void)w, (void)h, (void)samples;
    return false;
}

GLContext::~GLContext() {
    if (context_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(
                      reinterpret_cast<intptr_t>(context_)));
    if (currentContext == this) currentContext = nullptr;
}

void GLContext::MakeCurrent() {
    if (currentContext == this) return;
    emscripten_webgl_make_context_current(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
    currentContext = this;
}

std::string GLContext::description() const {
    const GLubyte* r = gl_.GetString(GL_RENDERER);
    const GLubyte* v = gl_.GetString(GL_VERSION);
    return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", " +
           (v ? reinterpret_cast<const char*>(v) : "?");
}

glm::ivec2 GLContext::Size() const {
    int w = 0, h = 0;
    // This is the drawing buffer in pixels, which can differ from the canvas's CSS size.
    emscripten_webgl_get_drawing_buffer_size(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)), &w, &h);
    return {w, h};
}

void GLContext::SwapBuffers() {
    // The browser composites the canvas once the frame's callback returns.
    if (renderer_) renderer_->FlushUI();
}

bool GLContext::ReadPixels(std::vector<uint8_t>& rgb) {
    if (renderer_) renderer_->FlushUI();
    MakeCurrent();
    const GLApi& gl = gl_;
    glm::ivec2 size = Size();
    int w = size.x, h = size.y;
    if (w <= 0 || h <= 0) return false;
    // Drains errors left by earlier calls, so that the check after the read reports this read
    // alone.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // WebGL guarantees RGBA bytes for reading but not RGB, so four channels are read and PackRGB
    // fills the caller's buffer. A canvas of 800 by 600 needs 1,920,000 bytes.
    rgba_.resize(static_cast<size_t>(w) * h * 4);
    gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    if (gl.GetError() != GL_NO_ERROR) return false;
    PackRGB(w, h, rgb);
    return true;
}

}  // namespace burrow
