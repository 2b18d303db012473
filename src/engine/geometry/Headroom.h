// Scratch buffers refilled every rebuild at slowly growing sizes: an exact-size resize would
// reallocate at each new size, so they grow with half as much again to spare and reallocate a
// few times over a level instead.
#pragma once

#include <cstddef>

namespace burrow {

template <class Vec>
void Headroom(Vec& v, size_t n) {
    if (v.capacity() < n) v.reserve(n + n / 2);
}

}  // namespace burrow
