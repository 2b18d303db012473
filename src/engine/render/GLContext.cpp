/*
 * Creates GL contexts through SDL, either for a visible window or for offscreen drawing into
 * renderbuffers, and hands frames out by swapping or by reading pixels back. Both public creators
 * go through Create, which starts SDL video, tries the desktop and GLES profiles in turn and loads
 * the entry points; offscreen contexts then get their own framebuffers. A file-wide pointer
 * remembers which context is current so that switching is cheap. Failures return null and leave
 * their reason in LastError.
 */
#include "engine/render/GLContext.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace burrow {

namespace {

// Written only on failure and not cleared by a later success, so it is meaningful only right after
// a call has failed.
std::string& lastError() {
    static std::string e;
    return e;
}

GLContext* currentContext = nullptr;

// Starts SDL video (counted, so every context can stop it again); headless starts the offscreen
// driver unless video already runs. The first start also holds video and the GL driver for the
// rest of the process (until the app's SDL_Quit): reloading Mesa for every context is slow, and a
// driver unloaded before exit hides its own allocations from the leak checker's suppressions.
bool StartVideo(bool offscreen) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Override priority makes the hint win over an SDL_VIDEODRIVER environment variable. It is
        // reset straight after the start, whether that worked or not, so a later start of video
        // picks its driver normally.
        if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (rc != 0) {
            lastError() = std::string("SDL video could not start: ") + SDL_GetError();
            return false;
        }
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        lastError() = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    // SDL counts starts, so after the first context the count is 2, and destroying that context
    // brings it to 1 instead of shutting video down.
    static bool held = false;
    if (!held && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        held = true;
        SDL_GL_LoadLibrary(nullptr);
    }
    return true;
}

}  // namespace

const std::string& GLContext::LastError() { return lastError(); }

std::unique_ptr<GLContext> GLContext::CreateWindow(const char* title, int w, int h, bool resizable) {
    uint32_t flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    auto ctx = Create(title, w, h, flags, false, 4);
    // The swap interval applies to the current context, so it can be set only after Create has
    // made one.
    if (ctx) SDL_GL_SetSwapInterval(1);
    return ctx;
}

std::unique_ptr<GLContext> GLContext::CreateOffscreen(int w, int h, int samples) {
    if (w < 1 || h < 1) {
        lastError() = "offscreen size " + std::to_string(w) + "x" + std::to_string(h) + " is empty";
        return nullptr;
    }
    return Create("burrow-offscreen", w, h, SDL_WINDOW_HIDDEN, true, samples);
}

// On success of StartVideo, one SDL_QuitSubSystem is owed. Create pays it itself when no context
// could be made; once context_ is set, the destructor does.
std::unique_ptr<GLContext> GLContext::Create(const char* title, int w, int h, uint32_t windowFlags,
                                             bool offscreen, int samples) {
    if (!StartVideo(offscreen)) return nullptr;
    std::unique_ptr<GLContext> ctx(new GLContext());
    ctx->offscreen_ = offscreen;
    struct Attempt {
        int major, minor, profile;
    };
    const Attempt attempts[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE}, {3, 0, SDL_GL_CONTEXT_PROFILE_ES}};
    // BURROW_GL=es tries GLES first (the phone's API) on a desktop.
    const char* prefer = SDL_getenv("BURROW_GL");
    bool esFirst = prefer && std::string(prefer) == "es";
    std::string why;
    for (int k = 0; k < 2 && !ctx->context_; ++k) {
        const Attempt& a = attempts[esFirst ? 1 - k : k];
        // A window first asks for multisampling and then goes without, giving up to four tries:
        // each profile with and without it. Offscreen contexts skip the first kind, because their
        // samples live in the renderbuffers made later.
        for (int msaa = (!offscreen && samples > 1) ? 1 : 0; msaa >= 0 && !ctx->context_; --msaa) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            if (msaa) {
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
                SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            }
            // Offscreen drawing goes to framebuffers of the requested size, so the hidden window
            // exists only to carry the context and can be tiny.
            int ww = offscreen ? 16 : w, wh = offscreen ? 16 : h;
            SDL_Window* win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                               windowFlags | SDL_WINDOW_OPENGL);
            if (!win) {
                why = std::string("window: ") + SDL_GetError();
                continue;
            }
            SDL_GLContext glc = SDL_GL_CreateContext(win);
            if (!glc) {
                why = std::string("GL ") + std::to_string(a.major) + "." + std::to_string(a.minor) +
                      (a.profile == SDL_GL_CONTEXT_PROFILE_ES ? " ES" : " core") +
                      " context: " + SDL_GetError();
                SDL_DestroyWindow(win);
                continue;
            }
            const char* missing = nullptr;
            GLApi api;
            // A context that lacks an entry point counts as a failed attempt: it is torn down,
            // context before window, and the loop moves on.
            if (!api.Load(&missing)) {
                why = std::string("the driver lacks ") + (missing ? missing : "a GL function");
                SDL_GL_DeleteContext(glc);
                SDL_DestroyWindow(win);
                continue;
            }
            api.es = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
            ctx->window_ = win;
            ctx->context_ = glc;
            ctx->gl_ = api;
        }
    }
    if (!ctx->context_) {
        lastError() = "no GL 3.3 core or GLES 3.0 context (" + why + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL_GL_CreateContext has already made the new context current. Recording that here matters
    // when another context exists: its MakeCurrent would otherwise return early and its GL calls
    // would land in this one.
    currentContext = ctx.get();
    if (offscreen && !ctx->MakeFramebuffers(w, h, samples)) return nullptr;  // destructor cleans up
    return ctx;
}

bool GLContext::MakeFramebuffers(int w, int h, int samples) {
    const GLApi& gl = gl_;
    width_ = w;
    height_ = h;
    GLint maxSamples = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped to what the driver offers, with 0 meaning no multisampling: 16 on a driver with a
    // maximum of 8 gives 8, and 1 gives 0.
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) {
        lastError() = "offscreen size " + std::to_string(w) + "x" + std::to_string(h) +
                      " exceeds the driver's " + std::to_string(maxSize);
        return false;
    }
    // Builds one framebuffer of w by h and leaves it bound. Passing null for depth leaves out the
    // depth buffer, as for the resolve target, which only receives copied colour.
    auto makeTarget = [&](GLuint& fbo, GLuint& color, GLuint* depth, int s) {
        gl.GenFramebuffers(1, &fbo);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.GenRenderbuffers(1, &color);
        gl.BindRenderbuffer(GL_RENDERBUFFER, color);
        if (s > 1)
            gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
        else
            gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (depth) {
            gl.GenRenderbuffers(1, depth);
            gl.BindRenderbuffer(GL_RENDERBUFFER, *depth);
            if (s > 1)
                gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
            else
                gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
        }
        return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    GLuint fbo = 0, color = 0, depth = 0;
    bool ok = makeTarget(fbo, color, &depth, samples);
    // Stored even when the target is incomplete, so the destructor can delete the names.
    drawFbo_ = fbo;
    colorRb_ = color;
    depthRb_ = depth;
    if (ok && samples > 1) {
        GLuint rfbo = 0, rcolor = 0;
        ok = makeTarget(rfbo, rcolor, nullptr, 0);
        resolveFbo_ = rfbo;
        resolveRb_ = rcolor;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (!ok) lastError() = "the offscreen framebuffer is incomplete";
    return ok;
}

GLContext::~GLContext() {
    if (context_) {
        // GL deletes objects in whichever context is current, so this one must be bound first.
        // Names that are 0 are ignored by the delete calls, which covers contexts without a
        // resolve target.
        MakeCurrent();
        const GLApi& gl = gl_;
        GLuint fbos[2] = {drawFbo_, resolveFbo_};
        GLuint rbs[3] = {colorRb_, depthRb_, resolveRb_};
        gl.DeleteFramebuffers(2, fbos);
        gl.DeleteRenderbuffers(3, rbs);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (currentContext == this) currentContext = nullptr;
    if (context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLContext::MakeCurrent() {
    if (currentContext == this) return;
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    currentContext = this;
}

// Asks GL directly, so this context must be current; a string the driver does not give shows as
// "?".
std::string GLContext::description() const {
    const GLubyte* r = gl_.GetString(GL_RENDERER);
    const GLubyte* v = gl_.GetString(GL_VERSION);
    return std::string(r ? reinterpret_cast<const char*>(r) : "?") + ", " +
           (v ? reinterpret_cast<const char*>(v) : "?");
}

// For a window this is the size in pixels, which on a high-DPI display can be larger than the size
// it was created with.
glm::ivec2 GLContext::Size() const {
    if (offscreen_) return {width_, height_};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// Flushes the renderer before presenting, so what it still holds reaches this frame. Offscreen has
// nothing to swap and only submits the queued commands.
void GLContext::SwapBuffers() {
    if (renderer_) renderer_->FlushUI();
    MakeCurrent();
    if (offscreen_)
        gl_.Flush();
    else
        SDL_GL_SwapWindow(window_);
}

bool GLContext::ReadPixels(std::vector<uint8_t>& rgb) {
    if (renderer_) renderer_->FlushUI();
    MakeCurrent();
    const GLApi& gl = gl_;
    glm::ivec2 size = Size();
    int w = size.x, h = size.y;
    if (w <= 0 || h <= 0) return false;
    // Drains errors left by earlier calls, so the check after the read reports only what happened
    // in between.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    GLuint readFbo = drawFbo_;
    // Multisampled renderbuffers cannot be read directly. The blit averages their samples into the
    // single-sample target, with equal source and destination rectangles as a multisample resolve
    // requires.
    if (resolveFbo_) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFbo = resolveFbo_;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, readFbo);
    if (!offscreen_) gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    rgba_.resize(static_cast<size_t>(w) * h * 4);
    gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    // Puts the drawing target back before the error check, so later drawing does not go to the
    // resolve buffer even when the read failed.
    gl.BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (gl.GetError() != GL_NO_ERROR) return false;
    PackRGB(w, h, rgb);
    return true;
}

}  // namespace burrow
