/*
 * Cuts a disc around this object's world position out of the grass, then marks the same disc in
 * the digging grid.
 */
#include "field/CircleCut.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "field/DiggingSystem.h"
#include "field/GrassFieldManager.h"

namespace burrow {

void CircleCut::Reflect(Reflector& r) {
    GrassUtility::Reflect(r);
    r("CutRaduis", CutRaduis, Range::NonNegative());
}

void CircleCut::DoCut() {
    grassField = GrassFieldManager::Instance ? GrassFieldManager::Instance
                                             : gameObject->world()->FindObjectOfType<GrassFieldManager>();
    // Without a manager the digging grid stays unmarked too.
    if (!grassField) return;
    const Vector3 p = transform->position();
    grassField->CircleRemove(p, CutRaduis);
    // Passing true leaves activeTime alone, so these cells start no digging sound.
    if (DiggingSystem::Instance) DiggingSystem::Instance->DiggingPositionInCircle(p, CutRaduis, true);
}

}  // namespace burrow
