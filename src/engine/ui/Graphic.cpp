/*
 * Registers color and raycastTarget after the Component fields, leaving tint out.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"

namespace burrow {

void Graphic::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("color", color);
    r("raycastTarget", raycastTarget);
}

}  // namespace burrow
