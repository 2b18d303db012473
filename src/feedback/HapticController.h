// The vibration switch: while off, no haptic pulse plays. The choice is stored under
// "vibration_on" (1 on, 0 off; on when never stored).
#pragma once

namespace burrow {

class HapticController {
public:
    static constexpr const char* kVibrationKey = "vibration_on";

    static bool IsEnable();
    static void SetEnable(bool on);
    static void ToggleVibrations() { SetEnable(!IsEnable()); }
};

}  // namespace burrow
