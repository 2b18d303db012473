/*
 * Hands the 2D body, three 2D colliders and two 3D colliders to TypeRegistry, each under a string
 * spelled like its class. Renaming a class in C++ leaves its registered name unchanged until the
 * literal is edited too.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace burrow {

void RegisterPhysicsComponents() {
    TypeRegistry::Register<Rigidbody2D>("Rigidbody2D", 0);
    TypeRegistry::Register<CircleCollider2D>("CircleCollider2D", 0);
    TypeRegistry::Register<BoxCollider2D>("BoxCollider2D", 0);
    TypeRegistry::Register<PolygonCollider2D>("PolygonCollider2D", 0);
    TypeRegistry::Register<BoxCollider>("BoxCollider", 0);
    TypeRegistry::Register<PlaneCollider>("PlaneCollider", 0);
}

}  // namespace burrow
