/*
 * Batches textured triangles into commands, each a range of the shared vertex and index arrays.
 * Begin picks the command, then Vertex and Triangle append to the last one, so Begin has to come
 * first.
 */
#include "engine/ui/UIDrawList.h"

namespace burrow {

void UIDrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

// Indices restart at 0 in each command. A batch of 16383 quads holds 65532 vertices; four more
// would exceed 65535, so the next quad opens a new command.
uint16_t UIDrawList::Begin(const Texture* texture, int maxVertices) {
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().vertexCount + maxVertices > 65535) {
        commands_.push_back(
            {texture, static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0});
    }
    return static_cast<uint16_t>(commands_.back().vertexCount);
}

void UIDrawList::Quad(const Texture* texture, const Vector2 p[4], const Vector2 uv[4], Color color) {
    uint16_t b = Begin(texture, 4);
    for (int i = 0; i < 4; ++i) Vertex(p[i], uv[i], color);
    Triangle(b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2));
    Triangle(b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3));
}

void UIDrawList::Submit(Renderer* renderer) const {
    if (!renderer) return;
    for (const Command& c : commands_) {
        if (c.indexCount == 0) continue;
        renderer->SubmitUI(c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                           indices_.data() + c.firstIndex, c.indexCount);
    }
}

}  // namespace burrow
