// A colour over 0..1 from colour keys (rgb) and alpha keys (a), blended independently.
// Up to MaxKeys of each, as the authoring tool allows; storage is fixed, so copies and
// evaluation never allocate.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/math/Types.h"

namespace burrow {

struct GradientColorKey {
    Color color{1.0f};  // only rgb is used
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // each key's value holds from the previous key up to and including its own time
};

class Gradient {
public:
    static constexpr int MaxKeys = 8;

    // Opaque white: colour and alpha keys at 0 and 1.
    Gradient();

    // Replaces both key sets. Each needs 1..MaxKeys keys; otherwise it returns false, says why in
    // *error (when given) and keeps the current keys. Keys are sorted by time (stable).
    bool SetKeys(std::span<const GradientColorKey> colorKeys, std::span<const GradientAlphaKey> alphaKeys,
                 std::string* error = nullptr);

    std::span<const GradientColorKey> colorKeys() const { return {colorKeys_.data(), size_t(colorCount_)}; }
    std::span<const GradientAlphaKey> alphaKeys() const { return {alphaKeys_.data(), size_t(alphaCount_)}; }

    GradientMode mode = GradientMode::Blend;

    // Before the first key / after the last, that key's value.
    Color Evaluate(float t) const;

private:
    std::array<GradientColorKey, MaxKeys> colorKeys_{};
    std::array<GradientAlphaKey, MaxKeys> alphaKeys_{};
    int colorCount_ = 0;
    int alphaCount_ = 0;
};

}  // namespace burrow
