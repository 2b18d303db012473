// The render module's registration: every component class templates may name.
#pragma once

namespace burrow {

// Registers Camera, MeshFilter, MeshRenderer, SpriteRenderer, TextLabel, ParticleSystem, Animator
// and Light with the TypeRegistry. Safe to call more than once.
void RegisterRenderComponents();

}  // namespace burrow
