// NullRenderer: the backend of logic tests and of headless runs without screenshots. It draws
// nothing and counts exactly what the GL backend would draw (Renderer::stats()).
#pragma once

#include "engine/render/Renderer.h"

namespace burrow {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(int width = kDefaultScreenWidth, int height = kDefaultScreenHeight);
    void Resize(int width, int height) { SetSize(width, height); }
};

}  // namespace burrow
