/*
 * Turns the canvas hierarchy into triangles and finds the graphic under a screen point. Both paths
 * collect the root canvases in draw order and walk each tree with the same ChildLayout steps,
 * drawing forwards and hit testing backwards, so what is drawn last is hit first. The draw list is
 * shared and holds the latest build until the next one clears it.
 */
#include "engine/ui/UISystem.h"

#include <array>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace burrow {

namespace {

UIDrawList& List() {
    static UIDrawList list;
    return list;
}

// Root canvases of `world` in draw order; fixed storage so a frame allocates nothing.
struct CanvasOrder {
    std::array<Canvas*, 32> items{};
    int n = 0;
};

void CollectCanvases(World* world, CanvasOrder& out) {
    out.n = 0;
    for (Canvas* c : Canvas::all()) {
        // Once 32 canvases match, the rest of Canvas::all() is left out, whatever its
        // sortingOrder.
        if (out.n == static_cast<int>(out.items.size())) break;
        if (c->gameObject->world() != world || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        // Insertion keeps enable order among equal sortingOrders.
        int i = out.n++;
        // The strict comparison stops at equals: orders 5, 0, 5 become 0, 5, 5 with the first 5
        // still ahead.
        while (i > 0 && out.items[static_cast<size_t>(i - 1)]->sortingOrder > c->sortingOrder) {
            out.items[static_cast<size_t>(i)] = out.items[static_cast<size_t>(i - 1)];
            --i;
        }
        out.items[static_cast<size_t>(i)] = c;
    }
}

void DrawNode(const Transform* t, const UILayout& layout, float alpha, UIDrawList& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. At zero the whole subtree is
    // skipped.
    if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled())
        alpha *= Mathf::Clamp01(g->alpha);
    if (alpha <= 0.0f) return;
    // Has to run before the children are visited, since their layouts depend on the anchors and
    // sizes it sets.
    if (ScrollRect* s = go->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) s->Arrange(layout);
    if (Graphic* g = go->GetComponent<Graphic>(); g && g->isActiveAndEnabled())
        g->Populate(out, layout, alpha);
    for (const Transform* c : t->children()) DrawNode(c, RectTransform::ChildLayout(layout, c), alpha, out);
}

// Children are tried before the node itself and last to first, the reverse of DrawNode. The node's
// own rect is tested only for its own graphic, so a child reaching outside its parent can still be
// hit.
Graphic* HitNode(const Transform* t, const UILayout& layout, Vector2 p) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroyed()) return nullptr;
    if (const CanvasGroup* g = go->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts)
        return nullptr;
    const auto& kids = t->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (Graphic* hit = HitNode(kids[i], RectTransform::ChildLayout(layout, kids[i]), p)) return hit;
    if (Graphic* g = go->GetComponent<Graphic>();
        g && g->isActiveAndEnabled() && g->raycastTarget && layout.ScreenRect().Contains(p))
        return g;
    return nullptr;
}

}  // namespace

UISystem& UISystem::Instance() {
    static UISystem system;
    return system;
}

const UIDrawList& UISystem::drawList() { return List(); }

void UISystem::BuildDrawList(World* world) {
    UIDrawList& out = List();
    out.Clear();
    if (!world) return;
    CanvasOrder order;
    CollectCanvases(world, order);
    for (int i = 0; i < order.n; ++i) {
        Canvas* c = order.items[static_cast<size_t>(i)];
        DrawNode(c->transform, c->RootLayout(), 1.0f, out);
    }
}

void UISystem::Render() {
    BuildDrawList(World::current());
    List().Submit(Renderer::Instance());
}

Graphic* UISystem::Raycast(Vector2 screenPos, World* world) {
    if (!world) world = World::current();
    if (!world) return nullptr;
    CanvasOrder order;
    CollectCanvases(world, order);
    for (int i = order.n; i-- > 0;) {
        Canvas* c = order.items[static_cast<size_t>(i)];
        if (Graphic* g = HitNode(c->transform, c->RootLayout(), screenPos)) return g;
    }
    return nullptr;
}

}  // namespace burrow
