#include "characters/CharacterPools.h"

#include <vector>

#include "engine/core/Pool.h"

namespace burrow {

void CharacterPools::EnsureFree(ObjectPool* pool, int freeCount) {
    if (!pool || pool->countInactive() >= freeCount) return;
    // A pool only makes an instance when asked for one it lacks: take the missing ones, then
    // hand them all back.
    std::vector<GameObject*> taken;
    taken.reserve(static_cast<size_t>(freeCount));
    while (pool->countInactive() > 0) taken.push_back(pool->Take());
    while (static_cast<int>(taken.size()) < freeCount) taken.push_back(pool->Take());
    for (GameObject* go : taken) pool->Return(go);
}

}  // namespace burrow
