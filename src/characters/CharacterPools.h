// Pool top-ups done between levels, so play never has to make a character or a splat.
#pragma once

namespace burrow {

class ObjectPool;

class CharacterPools {
public:
    // Makes instances until the pool holds at least `freeCount` free ones.
    static void EnsureFree(ObjectPool* pool, int freeCount);
};

}  // namespace burrow
