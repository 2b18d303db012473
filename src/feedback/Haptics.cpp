/*
 * Sends each pulse to the installed backend, or to the built-in recorder when there is none. The
 * backend and the recorded list are static, so all callers share them.
 */
#include "feedback/Haptics.h"

#include "engine/core/Trace.h"

namespace burrow {

std::function<void(HapticKind)> Haptics::backend;
bool Haptics::keepRecord = true;

namespace {
// Built on first use, so it exists even if a pulse is played during static initialisation.
std::vector<HapticKind>& Recorded() {
    static std::vector<HapticKind> list;
    return list;
}
}  // namespace

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
        case HapticKind::Rigid: return "rigid";
        case HapticKind::Soft: return "soft";
        case HapticKind::Light: return "light";
        case HapticKind::Medium: return "medium";
        case HapticKind::Heavy: return "heavy";
        case HapticKind::Success: return "success";
        case HapticKind::Warning: return "warning";
        case HapticKind::Failure: return "failure";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "unknown";
}

void Haptics::Play(HapticKind kind) {
    // With a backend installed, the pulse is neither listed nor traced.
    if (backend) {
        backend(kind);
        return;
    }
    if (keepRecord) Recorded().push_back(kind);
    TraceLine("haptic").Add("kind", HapticKindName(kind));
}

const std::vector<HapticKind>& Haptics::record() { return Recorded(); }
void Haptics::ClearRecord() { Recorded().clear(); }

}  // namespace burrow
