/*
 * Sets up the inherited Renderer state through SetSize and CreateWhiteTexture, with no window
 * involved.
 */
#include "engine/render/NullRenderer.h"

namespace burrow {

NullRenderer::NullRenderer(int width, int height) {
    SetSize(width, height);
    CreateWhiteTexture();
}

}  // namespace burrow
