/*
 * Ties membership in the Physics list to the enable and disable callbacks.
 */
#include "engine/physics/Collider.h"

namespace burrow {

void Collider::OnEnable() { Physics::Register(this); }

void Collider::OnDisable() { Physics::Unregister(this); }

}  // namespace burrow
