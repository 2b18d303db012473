/*
 * Destroys a tagged character on contact. Both physics callbacks lead to Hit, and isTrigger
 * decides which of them may pass. Hit tests the tag before it searches for an Entitie, so a tagged
 * collider without one is left alone.
 */
#include "level_elements/HarmfullCollider.h"

#include "characters/Entitie.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

void HarmfullCollider::Hit(Collider2D* other) {
    if (!other || !other->gameObject->CompareTag(v_HitTag)) return;
    if (Entitie* entitie = ObstacleKit::Find<Entitie>(other)) entitie->DoDestroy(withSound, 0);
}

void HarmfullCollider::OnCollisionEnter2D(const Collision2D& collision) {
    if (!isTrigger) Hit(collision.collider);
}

void HarmfullCollider::OnTriggerEnter2D(Collider2D* other) {
    if (isTrigger) Hit(other);
}

void HarmfullCollider::Reflect(Reflector& r) {
    Obstacle::Reflect(r);
    r("v_HitTag", v_HitTag);
    r("withSound", withSound);
    r("isTrigger", isTrigger);
}

}  // namespace burrow
