/*
 * Holds the scene-wide light defaults twice, in the initialisers and in Reset, so a change to one
 * needs the same in the other.
 */
#include "engine/render/RenderSettings.h"

namespace burrow {

Color RenderSettings::ambientLight{0.45f, 0.47f, 0.55f, 1.0f};
Vector3 RenderSettings::lightDirection{0.35f, -0.6f, 0.72f};
Color RenderSettings::lightColor{1.0f, 0.97f, 0.92f, 1.0f};

void RenderSettings::Reset() {
    ambientLight = Color(0.45f, 0.47f, 0.55f, 1.0f);
    lightDirection = Vector3(0.35f, -0.6f, 0.72f);
    lightColor = Color(1.0f, 0.97f, 0.92f, 1.0f);
}

}  // namespace burrow
