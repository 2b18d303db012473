// Triangle mesh in engine form: parallel vertex and texture-coordinate arrays, three indices per
// triangle.
#pragma once

#include <vector>

#include "engine/math/Types.h"

namespace burrow {

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;      // one per vertex, or empty (read as all zero)
    std::vector<int> triangles;   // 3 indices into vertices per triangle

    // Empties the arrays but keeps their capacity, so a rebuild reuses the memory.
    void Clear() {
        vertices.clear();
        uv.clear();
        triangles.clear();
    }
};

}  // namespace burrow
