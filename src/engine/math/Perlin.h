// 2D gradient noise for camera shakes and wobbles: smooth, repeatable, no state.
#pragma once

namespace burrow {

class Perlin {
public:
    // About 0..1 (clamped to it), exactly 0.5 on integer lattice points. Period 256 on each axis.
    // Non-finite input gives 0.5.
    static float Noise(float x, float y);
};

}  // namespace burrow
