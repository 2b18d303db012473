/*
 * Keeps no copy of the switch: each query reads the stored integer, and any nonzero value counts
 * as on.
 */
#include "feedback/HapticController.h"

#include "engine/settings/Settings.h"

namespace burrow {

bool HapticController::IsEnable() { return Settings::GetInt(kVibrationKey, 1) != 0; }

void HapticController::SetEnable(bool on) { Settings::SetInt(kVibrationKey, on ? 1 : 0); }

}  // namespace burrow
