// MeshImage: a small 3D picture on the overlay (a shop icon, say), drawn from meshes rather than
// from a texture. The meshes are projected once, orthographically, from a view given by a yaw and
// a pitch around the pictured object's own up and front axes, flat-shaded by one light, sorted
// back to front and fitted into the rect; each frame only emits the cached triangles.
//
// Decisions:
// - Painter's order instead of a depth buffer: the overlay has none, and the small closed shapes
//   of an icon sort well enough by triangle centre.
// - Capture reads an object tree that may be inactive (an off-screen model nobody else sees):
//   the root's own flag is ignored, every other object counts only while it is active itself.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class GameObject;
class Mesh;

class MeshImage : public Graphic {
public:
    struct Part {
        std::shared_ptr<Mesh> mesh;
        Matrix4x4 model{1.0f};  // into the pictured object's space
        Color color{1, 1, 1, 1};
    };

    float yaw = 30.0f;    // degrees about `up`, 0 = seen from the front
    float pitch = 20.0f;  // degrees seen from above
    Vector3 up{0, 1, 0};      // the pictured object's up, in its own space
    Vector3 front{0, 0, -1};  // the side it shows at yaw 0
    Vector3 lightDirection{0.35f, -0.6f, -0.7f};  // the way the light travels, in view space
    float ambient = 0.55f;  // brightness of a face turned away from the light, 0..1
    float padding = 0.06f;  // fraction of the rect left free on each side

    // Projects and caches the parts with the current view.
    void SetParts(const std::vector<Part>& parts);
    // SetParts with every mesh under `root` that is shown, relative to `root`.
    void Capture(const GameObject* root);
    static void CollectParts(const GameObject* root, std::vector<Part>& out);
    int triangleCount() const { return static_cast<int>(triangles_.size()); }
    // Cached corners in the unit square (y up), far triangles first.
    struct Triangle {
        Vector2 p[3];
        Color color;
        float depth;
    };
    const std::vector<Triangle>& triangles() const { return triangles_; }

    void Populate(UIDrawList& out, const UILayout& layout, float alpha) override;
    void Reflect(Reflector& r) override;

private:
    std::vector<Triangle> triangles_;
};

}  // namespace burrow
