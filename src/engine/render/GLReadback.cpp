// What every backend's GLContext does the same with a frame it has read back.
#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"

namespace burrow {

void GLContext::PackRGB(int w, int h, std::vector<uint8_t>& rgb) const {
    rgb.resize(static_cast<size_t>(w) * h * 3);
    // GL rows run bottom-up; the image's run top-down.
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rgba_.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
}

bool GLContext::SavePNG(const std::string& path) {
    std::vector<uint8_t> rgb;
    if (!ReadPixels(rgb)) {
        Debug::LogError("GLContext::SavePNG: could not read the frame for " + path);
        return false;
    }
    glm::ivec2 size = Size();
    if (!stbi_write_png(path.c_str(), size.x, size.y, 3, rgb.data(), size.x * 3)) {
        Debug::LogError("GLContext::SavePNG: could not write " + path);
        return false;
    }
    return true;
}

}  // namespace burrow
