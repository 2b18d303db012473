// SpriteRenderer: a coloured, optionally textured rectangle in the world, `size` world units wide
// and high (times the transform's scale), centred on the object. It either faces the camera
// (billboard) or lies in the transform's XY plane, facing its -z like Mesh::Quad.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Material.h"

namespace burrow {

class Texture;

// Part of a texture: rect is (x, y, width, height) in 0..1 texture coordinates, y from the top.
struct Sprite {
    const Texture* texture = nullptr;
    Vector4 rect{0, 0, 1, 1};
};

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    Vector2 size{1, 1};      // world units before the transform's scale
    bool billboard = false;  // face the camera instead of lying in the transform's plane
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // lower draws first; then back to front

    // The material drawn: the one set here, else a shared Sprite material of the sprite's texture.
    const Material* drawMaterial() const;
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    // Texture rectangle as InstanceData::uvRect, flips applied.
    Vector4 uvRect() const;
    // World size of the rectangle (size x scale).
    Vector2 worldSize() const;
    // A box holding the rectangle whichever way it faces.
    Bounds bounds() const;

    static const std::vector<SpriteRenderer*>& all() { return ComponentList<SpriteRenderer>::all(); }

    void OnEnable() override;
    void OnDisable() override;
    ~SpriteRenderer() override;
    void Reflect(Reflector& r) override;

private:
    friend struct ComponentList<SpriteRenderer>;
    int listIndex_ = -1;
    std::shared_ptr<Material> material_;
};

// The shared Sprite (or other transparent) material for a texture, made on first use.
const Material* SpriteMaterialFor(const Texture* texture);

}  // namespace burrow
