// Graphic: the base of everything the overlay draws (Image, Text). The canvas walks its tree each
// frame and asks every active graphic for its triangles; hit tests look at the graphic's rect.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

class UIDrawList;

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;  // hit by touches (and so blocks the game's touches under it)
    // Multiplies color; set by a Selectable's pressed / disabled look, not authored.
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};

    // Appends this graphic's triangles; `layout` is where it sits and `alpha` the product of the
    // canvas groups above it.
    virtual void Populate(UIDrawList& out, const UILayout& layout, float alpha) = 0;

    Rect GetWorldRect() const { return RectTransform::LayoutOf(transform).ScreenRect(); }
    // The colour its vertices get.
    Color VertexColor(float alpha) const {
        Color c = color * tint;
        c.a *= alpha;
        return c;
    }

    void Reflect(Reflector& r) override;
};

}  // namespace burrow
