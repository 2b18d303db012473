/*
 * Maps linear progress to eased progress through one switch, and converts curves to and from their
 * names. Evaluate settles t outside the open interval (0, 1) first, so the formulas need not be
 * exact at the ends. The name table is indexed by enum value, so its order must follow the enum in
 * the header.
 */
#include "engine/math/Easing.h"

#include <cmath>

#include "engine/math/Types.h"

namespace burrow {

namespace {

// Sets the depth of the overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Turns the scaled time into radians. With t * 10 one oscillation takes 0.3 of t; the in-out form,
// with 20 * t and 4.5, takes 0.225.
constexpr float kElastic = 2.0f * Mathf::PI / 3.0f;
constexpr float kElasticInOut = 2.0f * Mathf::PI / 4.5f;

// clang-format off
constexpr const char* kNames[EaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

float OutBounce(float t) {
    // Four parabolas of equal curvature. Since n = d * d, the first reaches exactly 1 at t = 1 /
    // d, and the added constants (0.75, 0.9375, 0.984375) make the later ones meet at 1 too.
    // Changing one constant alone opens a jump between arcs.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plain repeated multiplication; n must be at least 1, as a smaller n still returns t.
float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float In(float t, int n) { return Pow(t, n); }
float Out(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float InOut(float t, int n) {
    // Each half covers half the range and they meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625
    // = 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned here because some formulas miss them: InExpo at 0 would give 2^-10,
    // about 0.001.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    using std::cos;
    using std::pow;
    using std::sin;
    using std::sqrt;
    constexpr float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - cos(t * pi / 2.0f);
        case Ease::OutSine:
            return sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InQuint:
            return In(t, 5);
        case Ease::OutQuint:
            return Out(t, 5);
        case Ease::InOutQuint:
            return InOut(t, 5);
        case Ease::InExpo:
            return pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // Both branches give 0.5 at the midpoint, where the exponent is 0.
            return t < 0.5f ? pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float s = t - 1.0f;
            // InBack mirrored, 1 - InBack(1 - t), so it peaks at about 1.1 near t = 0.58.
            return 1.0f + (kBack + 1.0f) * s * s * s + kBack * s * s;
        }
        case Ease::InOutBack: {
            const float s = 2.0f * t;
            return t < 0.5f
                       ? s * s * ((kBackInOut + 1.0f) * s - kBackInOut) / 2.0f
                       : ((s - 2.0f) * (s - 2.0f) * ((kBackInOut + 1.0f) * (s - 2.0f) + kBackInOut) + 2.0f) /
                             2.0f;
        }
        case Ease::InElastic:
            // The 10.75 offset puts the sine at -1 when t = 1, so the curve arrives at 1; 0.75 in
            // OutElastic likewise makes it start from 0.
            return -pow(2.0f, 10.0f * t - 10.0f) * sin((t * 10.0f - 10.75f) * kElastic);
        case Ease::OutElastic:
            return pow(2.0f, -10.0f * t) * sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            // At t = 0.5 the sine's argument is -1.125 * kElasticInOut, a quarter turn back, so
            // both branches yield 0.5.
            return t < 0.5f
                       ? -(pow(2.0f, 20.0f * t - 10.0f) * sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                       : (pow(2.0f, -20.0f * t + 10.0f) * sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f +
                             1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // A mirrored bounce squeezed into the first half, then a normal one in the second.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value that is no enumerator, such as a bad cast, which then eases
    // linearly.
    return t;
}

const char* EaseName(Ease ease) {
    const int i = int(ease);
    // The range check keeps a cast integer from indexing outside the table.
    return i >= 0 && i < EaseCount ? kNames[i] : "Unknown";
}

bool ParseEase(const std::string& name, Ease& out) {
    for (int i = 0; i < EaseCount; ++i) {
        if (name == kNames[i]) {
            out = Ease(i);
            return true;
        }
    }
    return false;
}

}  // namespace burrow
