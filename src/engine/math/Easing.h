// Tween easing curves (the usual Penner set), by enum and by the name authored data uses.
#pragma once

#include <string>

namespace burrow {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

constexpr int EaseCount = int(Ease::InOutBounce) + 1;

// Eased progress for t in [0, 1]; t is clamped, and the ends are exactly 0 and 1.
// Back and Elastic overshoot in between (Back by 1.70158, InOutBack by 1.70158 * 1.525).
float Evaluate(Ease ease, float t);

// The enum's own name, e.g. "InOutBack".
const char* EaseName(Ease ease);
// Exact, case-sensitive match on EaseName; leaves out untouched and returns false otherwise.
bool ParseEase(const std::string& name, Ease& out);

}  // namespace burrow
