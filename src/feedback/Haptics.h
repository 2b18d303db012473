// The phone's haptics, as a static facade over a swappable backend. The desktop and headless
// backend plays nothing: it records each pulse and writes a "haptic" trace line.
#pragma once

#include <functional>
#include <vector>

namespace burrow {

enum class HapticKind { Rigid, Soft, Light, Medium, Heavy, Success, Warning, Failure };

const char* HapticKindName(HapticKind kind);

class Haptics {
public:
    // Plays one pulse (no plain-vibration fallback, no controller rumble).
    static void Play(HapticKind kind);
    // Pulses played since start or the last ClearRecord, oldest first.
    static const std::vector<HapticKind>& record();
    static void ClearRecord();
    // A device backend replaces the recorder; an empty function restores it.
    static std::function<void(HapticKind)> backend;
    // False: the recorder only traces, so a long run's list does not grow (the runner sets it).
    static bool keepRecord;
};

}  // namespace burrow
