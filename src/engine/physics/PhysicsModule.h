// The physics module's components, registered by name for templates.
#pragma once

namespace burrow {

// Rigidbody2D, CircleCollider2D, BoxCollider2D, PolygonCollider2D, BoxCollider, PlaneCollider.
void RegisterPhysicsComponents();

}  // namespace burrow
