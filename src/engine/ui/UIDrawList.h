// UIDrawList: the overlay's triangles for one frame, in painter's order. Consecutive primitives
// with the same texture share one command (up to 65535 vertices, the reach of 16-bit indices), and
// each command becomes one Renderer::SubmitUI call. The buffers keep their capacity across frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

namespace burrow {

class UIDrawList {
public:
    struct Command {
        const Texture* texture;
        int firstVertex, vertexCount;
        int firstIndex, indexCount;
    };

    void Clear();
    // Opens a primitive of at most `maxVertices` drawn with `texture`; returns the command-relative
    // index its first vertex will get.
    uint16_t Begin(const Texture* texture, int maxVertices);
    void Vertex(Vector2 position, Vector2 uv, Color color) {
        vertices_.push_back({position, uv, color});
        ++commands_.back().vertexCount;
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
        commands_.back().indexCount += 3;
    }
    // A quad from its top-left corner clockwise on screen.
    void Quad(const Texture* texture, const Vector2 p[4], const Vector2 uv[4], Color color);

    // Hands every command to the renderer in order.
    void Submit(Renderer* renderer) const;

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

private:
    std::vector<Command> commands_;
    std::vector<UIVertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace burrow
