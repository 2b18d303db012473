/*
 * Draws one frame of a world into an offscreen context and saves it, sending each failure it
 * handles through one lambda that logs, fills error and returns false.
 */
#include "engine/render/Screenshot.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"

namespace burrow {

bool RenderToPNG(World& world, int w, int h, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        Debug::LogError("RenderToPNG " + path + ": " + why);
        if (error) *error = why;
        return false;
    };
    std::unique_ptr<GLContext> ctx = GLContext::CreateOffscreen(w, h, 4);
    if (!ctx) return fail(GLContext::LastError());
    try {
        // Declared after ctx, so it is destroyed first, while its context still exists; a renderer
        // that was active before then takes over again.
        GLRenderer renderer(*ctx);
        RenderSystem system(world, renderer);
        system.RenderFrame();
        if (!ctx->SavePNG(path)) return fail("could not read the frame or write the file");
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    return true;
}

}  // namespace burrow
