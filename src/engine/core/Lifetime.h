// Lifetimes: every GameObject and Component holds a slot in one table. A slot's `life` changes
// when its owner is destroyed or freed, and when a pool hands the object out or takes it back;
// its `existence` changes only when the owner is destroyed or freed. A stamp taken from a slot
// therefore tells later, without touching the owner's memory, whether the owner is still the same
// object in the same life. Slots are reused; their counters never go back, so a stale stamp never
// matches a new owner.
#pragma once

#include <cstdint>

namespace burrow {

class GameObject;
class Component;
class Transform;

struct LifeStamp {
    uint32_t slot = 0;
    uint32_t life = 0;
    uint32_t existence = 0;

    // Same owner, same life (not destroyed, not recycled by a pool since the stamp was taken).
    bool Alive() const;
    // Same owner, not destroyed; a pool may have recycled it since.
    bool Exists() const;
};

class Lifetimes {
public:
    static uint32_t Acquire();
    // The owner's memory goes: every stamp of the slot goes stale and the slot is free again.
    static void Release(uint32_t slot);
    // The owner is destroyed (its memory lives on until the end of the frame).
    static void End(uint32_t slot);
    // The owner starts a new life from a pool.
    static void Renew(uint32_t slot);
    static LifeStamp Stamp(uint32_t slot);
    static int slotsInUse();
};

LifeStamp LifeOf(const GameObject* go);
LifeStamp LifeOf(const Component* c);
LifeStamp LifeOf(const Transform* t);

}  // namespace burrow
