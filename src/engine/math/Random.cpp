/*
 * Each static call forwards to one file-local generator, so all callers draw from a single
 * sequence: an extra draw anywhere shifts the results of later calls everywhere else, and
 * InitState restarts the sequence for all of them at once.
 */
#include "engine/math/Random.h"

#include "engine/math/RandomGenerator.h"

namespace burrow {
namespace {
// Constant-initialised, so code running during static initialisation already sees seed 1.
constinit RandomGenerator g_shared{1};
}  // namespace

void Random::InitState(uint32_t seed) { g_shared.InitState(seed); }
uint32_t Random::NextUInt() { return g_shared.NextUInt(); }
float Random::value() { return g_shared.value(); }
float Random::Range(float min, float max) { return g_shared.Range(min, max); }
int Random::Range(int min, int max) { return g_shared.Range(min, max); }
Vector2 Random::insideUnitCircle() { return g_shared.insideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return g_shared.insideUnitSphere(); }
Vector3 Random::onUnitSphere() { return g_shared.onUnitSphere(); }

}  // namespace burrow
