/*
 * Keeps one process-wide table of slots with two counters each, and judges a stamp by comparing
 * its copied counters with the slot's present ones. Acquire hands out a slot, Renew and End move
 * its counters on, and Release ends it and offers it for reuse. Nothing here locks, so calls must
 * not overlap between threads.
 */
#include "engine/core/Lifetime.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace burrow {

namespace {
struct Slot {
    uint32_t life = 1;
    uint32_t existence = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null stamp's and never handed out
    std::vector<uint32_t> free;
    int inUse = 0;
};
Table& table() {
    // Never destroyed: objects freed during static teardown still release their slots.
    static Table* t = new Table();
    return *t;
}
}  // namespace

bool LifeStamp::Alive() const {
    const Table& t = table();
    return slot != 0 && slot < t.slots.size() && t.slots[slot].life == life;
}

bool LifeStamp::Exists() const {
    const Table& t = table();
    return slot != 0 && slot < t.slots.size() && t.slots[slot].existence == existence;
}

uint32_t Lifetimes::Acquire() {
    Table& t = table();
    ++t.inUse;
    if (!t.free.empty()) {
        // The counters are not reset: a slot released at life 1 returns with at least 2, so stamps
        // of its former owner still fail.
        uint32_t s = t.free.back();
        t.free.pop_back();
        return s;
    }
    t.slots.push_back(Slot{});
    return static_cast<uint32_t>(t.slots.size() - 1);
}

void Lifetimes::Release(uint32_t slot) {
    if (slot == 0) return;
    Table& t = table();
    End(slot);
    t.free.push_back(slot);
    --t.inUse;
}

void Lifetimes::End(uint32_t slot) {
    if (slot == 0) return;
    Slot& s = table().slots[slot];
    ++s.life;
    ++s.existence;
}

void Lifetimes::Renew(uint32_t slot) {
    // Leaving existence alone makes older stamps fail Alive but still pass Exists.
    if (slot != 0) ++table().slots[slot].life;
}

LifeStamp Lifetimes::Stamp(uint32_t slot) {
    const Slot& s = table().slots[slot];
    return LifeStamp{slot, s.life, s.existence};
}

int Lifetimes::slotsInUse() { return table().inUse; }

LifeStamp LifeOf(const GameObject* go) { return go ? Lifetimes::Stamp(go->lifeSlot()) : LifeStamp{}; }
LifeStamp LifeOf(const Component* c) { return c ? Lifetimes::Stamp(c->lifeSlot()) : LifeStamp{}; }
// A transform has no slot of its own and shares its GameObject's.
LifeStamp LifeOf(const Transform* t) { return t ? LifeOf(t->gameObject()) : LifeStamp{}; }

}  // namespace burrow
