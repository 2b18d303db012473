/*
 * Gives each render component class the name under which templates can ask for it, by one
 * TypeRegistry entry per class.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

namespace burrow {

void RegisterRenderComponents() {
    // These strings are the names templates use, so renaming one breaks the templates that contain
    // it.
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<MeshFilter>("MeshFilter");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Register<TextLabel>("TextLabel");
    TypeRegistry::Register<ParticleSystem>("ParticleSystem");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<Light>("Light");
}

}  // namespace burrow
