/*
 * Counts touching fixture pairs per collider pair in a hash table whose key 0 marks an empty slot.
 * Add and Remove report only the changes from zero to one and from one to zero; Find does the
 * probing for both.
 */
#include "engine/physics/ContactPairTable.h"

namespace burrow {

namespace {
size_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
}
}  // namespace

// Needs a non-empty table with a free slot, or the probe would not end; callers check for the
// former and the load limit in Add ensures the latter.
size_t ContactPairTable::Find(uint64_t key) const {
    // Works as a mask because sizes start at 256 and double, staying powers of two.
    size_t mask = slots_.size() - 1;
    size_t i = Hash(key) & mask;
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

void ContactPairTable::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.key != 0) slots_[Find(s.key)] = s;
}

bool ContactPairTable::Add(uint64_t key) {
    if (key == 0) return false;
    // Keeps the table at most half full: with 256 slots, 128 keys fit and the next Add grows it,
    // since 129 * 2 > 256.
    if (static_cast<size_t>(used_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[Find(key)];
    if (s.key == key) return ++s.count == 1;
    s.key = key;
    s.count = 1;
    ++used_;
    return true;
}

bool ContactPairTable::Remove(uint64_t key) {
    if (key == 0 || slots_.empty()) return false;
    size_t mask = slots_.size() - 1;
    size_t i = Find(key);
    if (slots_[i].key != key) return false;
    if (--slots_[i].count > 0) return false;
    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    size_t hole = i;
    for (size_t j = (i + 1) & mask; slots_[j].key != 0; j = (j + 1) & mask) {
        size_t home = Hash(slots_[j].key) & mask;
        // An entry may move back only if its home is not past the hole, counting around the wrap.
        // With the hole at 254 and j = 1, home 254 moves but home 255 stays.
        bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (movable) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{};
    --used_;
    return true;
}

int ContactPairTable::Count(uint64_t key) const {
    if (key == 0 || slots_.empty()) return 0;
    const Slot& s = slots_[Find(key)];
    return s.key == key ? s.count : 0;
}

void ContactPairTable::Clear() {
    for (Slot& s : slots_) s = Slot{};
    used_ = 0;
}

}  // namespace burrow
