// GLContext: an SDL window with its GL context, or a headless context rendering into a
// framebuffer object of an exact size (SDL's "offscreen" video driver, EGL, no display needed).
// Desktop GL 3.3 core is tried first, then GLES 3.0; the renderer keeps to the API both share.
// The desktop app owns the SDL event loop; this class only makes, swaps and reads the surface.
// The first context started keeps SDL video and the GL driver loaded until the app's SDL_Quit, so
// later contexts start fast and use the same video driver (offscreen if the first was headless).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/GLApi.h"

struct SDL_Window;

namespace burrow {

class Renderer;

class GLContext {
public:
    // A visible window (vsync on, 4x MSAA when the driver has it). Null, with LastError() saying
    // why, when no GL context can be made.
    static std::unique_ptr<GLContext> CreateWindow(const char* title, int w, int h, bool resizable);
    // A headless w x h target; `samples` > 1 asks for multisampling (resolved when read). When SDL
    // video is not running yet it is started with the offscreen driver. Null, with LastError(),
    // on failure.
    static std::unique_ptr<GLContext> CreateOffscreen(int w, int h, int samples = 0);
    // Why the last Create* returned null.
    static const std::string& LastError();

    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Draws any UI still queued, then shows the frame (windows) or just flushes (offscreen).
    void SwapBuffers();
    // Drawable size in pixels (a window's changes when it is resized).
    glm::ivec2 Size() const;
    // The current frame as RGB rows, top row first; false on a GL error.
    bool ReadPixels(std::vector<uint8_t>& rgb);
    // ReadPixels into an RGB PNG; false (logged) when reading or writing fails.
    bool SavePNG(const std::string& path);

    void* sdlWindow() const { return window_; }
    const GLApi& gl() const { return gl_; }
    bool isES() const { return gl_.es; }
    bool offscreen() const { return offscreen_; }
    // The framebuffer the scene draws into (0: the window's own).
    uint32_t drawFramebuffer() const { return drawFbo_; }
    // Driver name and version, for logs.
    std::string description() const;
    void MakeCurrent();

    // The renderer drawing into this context, whose UI queue SwapBuffers and ReadPixels flush.
    void AttachRenderer(Renderer* r) { renderer_ = r; }
    void DetachRenderer(Renderer* r) {
        if (renderer_ == r) renderer_ = nullptr;
    }

private:
    GLContext() = default;
    static std::unique_ptr<GLContext> Create(const char* title, int w, int h, uint32_t windowFlags,
                                             bool offscreen, int samples);
    bool MakeFramebuffers(int w, int h, int samples);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLApi gl_;
    bool offscreen_ = false;
    int width_ = 0, height_ = 0;  // offscreen target size
    uint32_t drawFbo_ = 0, resolveFbo_ = 0;
    uint32_t colorRb_ = 0, depthRb_ = 0, resolveRb_ = 0;
    Renderer* renderer_ = nullptr;
    std::vector<uint8_t> rgba_;  // readback scratch, kept between reads
    // rgba_ (GL rows, bottom-up) as top-down RGB rows; shared by every backend.
    void PackRGB(int w, int h, std::vector<uint8_t>& rgb) const;
};

}  // namespace burrow
