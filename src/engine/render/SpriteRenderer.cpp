/*
 * Supplies what drawing a sprite needs: its material, texture rectangle, world size and culling
 * box. Enabling and disabling moves it in and out of the shared list that all() returns.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"

namespace burrow {

const Material* SpriteMaterialFor(const Texture* texture) {
    // Never freed, so the returned pointers stay valid. One material per texture lets its sprites
    // share a batch; a null texture has its own entry.
    static auto* cache = new std::map<const Texture*, std::shared_ptr<Material>>();
    auto& slot = (*cache)[texture];
    if (!slot) {
        slot = std::make_shared<Material>(ShaderKind::Sprite, Color(1, 1, 1, 1), "Sprite");
        slot->SetMainTexture(texture);
    }
    return slot.get();
}

const Material* SpriteRenderer::drawMaterial() const {
    return material_ ? material_.get() : SpriteMaterialFor(sprite.texture);
}

Vector4 SpriteRenderer::uvRect() const {
    Vector4 r(sprite.rect.x, sprite.rect.y, sprite.rect.x + sprite.rect.z, sprite.rect.y + sprite.rect.w);
    // Swapping the ends mirrors the image: u from 0.25 to 0.75 becomes 0.75 to 0.25.
    if (flipX) std::swap(r.x, r.z);
    if (flipY) std::swap(r.y, r.w);
    return r;
}

Vector2 SpriteRenderer::worldSize() const {
    Vector3 s = transform->lossyScale();
    return Vector2(size.x * s.x, size.y * s.y);
}

Bounds SpriteRenderer::bounds() const {
    Vector2 w = worldSize();
    // Half the diagonal reaches every corner at any rotation: 2.5 for a 3 x 4 sprite.
    float half = 0.5f * std::sqrt(w.x * w.x + w.y * w.y);
    return Bounds{transform->position(), Vector3(half)};
}

void SpriteRenderer::OnEnable() { ComponentList<SpriteRenderer>::Add(this); }
void SpriteRenderer::OnDisable() { ComponentList<SpriteRenderer>::Remove(this); }
SpriteRenderer::~SpriteRenderer() { ComponentList<SpriteRenderer>::Remove(this); }

void SpriteRenderer::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("color", color);
    r("size", size);
    r("billboard", billboard);
    r("flipX", flipX);
    r("flipY", flipY);
    r("sortingOrder", sortingOrder);
    r("material", material_);
}

}  // namespace burrow
