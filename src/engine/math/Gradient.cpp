/*
 * Blends colour and alpha from two separate key lists, running the same sampling routine over
 * each. SetKeys is the one place that writes the lists: it validates, copies and sorts them. The
 * constructor goes through it as well, so each list holds at least one key, which Sample relies on
 * when it reads keys[0] unchecked.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace burrow {

namespace {

// Shared by colour and alpha keys: Key has .time, get(key) returns the blended quantity.
template <typename Key, typename Get>
auto Sample(const Key* keys, int count, float t, GradientMode mode, Get get) {
    if (!(t > keys[0].time)) return get(keys[0]);  // also catches NaN
    if (t >= keys[count - 1].time) return get(keys[count - 1]);
    // The scan needs no bound, because t is already known to lie after the first key and before
    // the last.
    int i = 1;
    while (keys[i].time < t) ++i;  // keys[i-1].time < t <= keys[i].time
    if (mode == GradientMode::Fixed) return get(keys[i]);
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // a.time < t <= b.time, so the divisor is never zero, even with duplicate times. Keys at 0.2
    // and 0.6 with t = 0.3 give f = 0.25.
    const float f = (t - a.time) / (b.time - a.time);
    return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

Gradient::Gradient() {
    const GradientColorKey colors[] = {{Color(1.0f), 0.0f}, {Color(1.0f), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    SetKeys(colors, alphas);
}

bool Gradient::SetKeys(std::span<const GradientColorKey> colorKeys,
                       std::span<const GradientAlphaKey> alphaKeys, std::string* error) {
    auto fail = [&](const char* what, size_t n) {
        if (error) {
            *error = std::string("gradient needs 1 to ") + std::to_string(MaxKeys) + " " + what +
                     " keys, got " + std::to_string(n);
        }
        return false;
    };
    // Both counts are checked before anything is written, so a bad alpha list cannot leave new
    // colours behind.
    if (colorKeys.empty() || colorKeys.size() > size_t(MaxKeys)) return fail("colour", colorKeys.size());
    if (alphaKeys.empty() || alphaKeys.size() > size_t(MaxKeys)) return fail("alpha", alphaKeys.size());

    colorCount_ = int(colorKeys.size());
    alphaCount_ = int(alphaKeys.size());
    std::copy(colorKeys.begin(), colorKeys.end(), colorKeys_.begin());
    std::copy(alphaKeys.begin(), alphaKeys.end(), alphaKeys_.begin());
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Only the used part is sorted; entries beyond the count may be left over from a longer list.
    std::stable_sort(colorKeys_.begin(), colorKeys_.begin() + colorCount_, byTime);
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.begin() + alphaCount_, byTime);
    return true;
}

Color Gradient::Evaluate(float t) const {
    const Vector3 rgb = Sample(colorKeys_.data(), colorCount_, t, mode,
                               [](const GradientColorKey& k) { return Vector3(k.color); });
    const float a =
        Sample(alphaKeys_.data(), alphaCount_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

}  // namespace burrow
