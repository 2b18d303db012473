// UISystem: the overlay's per-frame pass and its hit test.
//
// [SECTION] draw      root canvases in sortingOrder, each tree in hierarchy order (parents before
//                     children, siblings in order), into one draw list submitted to the Renderer
// [SECTION] raycast   the reverse: topmost canvas first, last sibling first, children before parents
//
// Inactive objects and disabled graphics neither draw nor hit; CanvasGroups fade and block. Only
// canvases of the world being run (World::current()) take part. The pass runs as a Subsystem in
// the render step; hit tests lay the tree out afresh, so they are right even before a first draw.
#pragma once

#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/ui/UIDrawList.h"

namespace burrow {

class Graphic;

class UISystem : public Subsystem {
public:
    // The shared pass; RegisterUISubsystem adds it to a world.
    static UISystem& Instance();

    // Builds this frame's draw list and submits it to the active Renderer.
    void Render() override;
    // Builds the draw list without submitting it.
    static void BuildDrawList(World* world);
    static const UIDrawList& drawList();

    // The topmost raycast-target graphic under a screen point, or null.
    static Graphic* Raycast(Vector2 screenPos, World* world = nullptr);
};

}  // namespace burrow
