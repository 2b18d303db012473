/*
 * Answers both weight queries from the authored difThreshold; the base version of the two-result
 * form always stands for exactly one unit.
 */
#include "level_elements/Obstacle.h"

#include "engine/core/Reflect.h"

namespace burrow {

float Obstacle::getActualDifThreshold(float& total) {
    total = 1.0f;
    return difThreshold;
}

float Obstacle::getActualDifThreshold() { return difThreshold; }

void Obstacle::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("divided", divided);
    r("difThreshold", difThreshold);
}

}  // namespace burrow
