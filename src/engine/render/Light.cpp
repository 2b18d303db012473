/*
 * Keeps the shared list of lights current as they are enabled, disabled or destroyed, and reflects
 * colour and intensity.
 */
#include "engine/render/Light.h"

namespace burrow {

void Light::OnEnable() { ComponentList<Light>::Add(this); }
void Light::OnDisable() { ComponentList<Light>::OrderedRemove(this); }
Light::~Light() { ComponentList<Light>::OrderedRemove(this); }

void Light::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("color", color);
    r("intensity", intensity);
}

}  // namespace burrow
