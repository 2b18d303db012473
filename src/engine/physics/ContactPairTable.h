// ContactPairTable: how many fixture pairs currently touch, per pair of colliders. A polygon
// collider is many fixtures, and a guy rolling across it touches one after another; the game
// wants one "enter" per collider pair, so enters fire only when a pair's count leaves zero.
// Open addressing with linear probing: no allocation once the table has grown to the crowd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace burrow {

class ContactPairTable {
public:
    // Key of an unordered pair of non-zero collider handles.
    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
    }
    // One more touching fixture pair; true when the collider pair was not touching before.
    bool Add(uint64_t key);
    // One fewer; true when the collider pair stops touching. Unknown keys are ignored.
    bool Remove(uint64_t key);
    int Count(uint64_t key) const;
    int size() const { return used_; }
    void Clear();

private:
    struct Slot {
        uint64_t key = 0;  // 0: empty
        int count = 0;
    };
    size_t Find(uint64_t key) const;  // slot of key, or of the empty slot where it would go
    void Grow();

    std::vector<Slot> slots_;
    int used_ = 0;
};

}  // namespace burrow
