// The interface overlay: canvases of RectTransforms holding images, texts and controls, drawn
// after the 3D scene and pressed by the touch library's fingers.
//
// Decisions: layout follows Unity's RectTransform (y up in canvas units, reference 1080 x 1920);
// everything outside the module (rects, vertices, touches) is in screen pixels, origin top-left.
// Geometry is rebuilt every frame into reused buffers, so nothing is cached that can go stale and
// an idle frame allocates nothing. Draw order is hierarchy order; hit tests run in reverse.
#pragma once

namespace burrow {

class World;

// Registers RectTransform, Canvas, CanvasGroup, Image, Text, Button, Toggle, Slider and
// ScrollRect with the TypeRegistry so templates can build screens by name.
void RegisterUIComponents();
// Adds the overlay's pass (UISystem) to `world`'s render step. Added before the renderer's
// RenderSystem, its triangles are flushed with the same frame, right after the scene; added
// after it, they wait in the renderer's queue until the context swaps. Calling it again is harmless.
void RegisterUISubsystem(World& world);

}  // namespace burrow
