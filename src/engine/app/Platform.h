// Platform: the engine facilities one run needs, installed into its World, and the window.
//   desktop:  SDL window with GL, the GL renderer, SDL audio, SDL touch and mouse as finger 0
//   browser:  a WebGL 2 canvas sized to the page, Web Audio, touches and the mouse as finger 0
//   headless: the null renderer (or an offscreen GL one when screenshots are asked for), the null
//             audio backend, fingers from the runner's script
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/InputScript.h"
#include "engine/render/Renderer.h"

namespace burrow {

class World;

struct PlatformOptions {
    bool headless = false;
    int width = 1080;
    int height = 1920;
    bool offscreenRendering = false;  // headless runs that take screenshots draw for real
};

class Platform {
public:
    // Null with `error` set when the window or a required context cannot be made.
    static std::unique_ptr<Platform> Create(World* world, const PlatformOptions& options, std::string& error);
    virtual ~Platform();

    // Headless: queues one scripted finger event for the coming frame.
    virtual void FeedScriptedTouch(const ScriptedTouch& touch);
    // Writes the frame just drawn to an RGB PNG.
    virtual bool SaveScreenshot(const std::string& file, std::string& message);
    // Whether the coming frames are drawn (they are unless told otherwise).
    void SetDrawing(bool on);
    // Frames the renderer has drawn so far.
    int64_t framesDrawn() const;
    // What the last drawn frame cost (draw calls, triangles, instances).
    RenderStats renderStats() const;
    // Wall-clock milliseconds the last frame spent in physics steps.
    double physicsMsLastFrame() const;
    // Desktop: the window was closed or Escape pressed.
    virtual bool quitRequested() const { return false; }
    // Desktop: shows the frame.
    virtual void Present() {}
    // Windowed runs: calls `frame` with the real seconds since the last call, once per displayed
    // frame, until the window closes (desktop) or for the page's life (browser: never returns).
    virtual void RunLoop(const std::function<void(float dt)>& frame) { (void)frame; }

protected:
    struct Parts;
    explicit Platform(World* world);
    bool InstallCommon(const PlatformOptions& options, std::string& error);
    // The platform with a window: the desktop's or the browser's, whichever this build has.
    static std::unique_ptr<Platform> CreateWindowed(World* world, const PlatformOptions& options, std::string& error);
    World* world_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace burrow
