/*
 * Connects two optional toggles to the stored settings. Awake copies the stored values into the
 * toggles, then subscribes; from there each flip goes to its handler, which passes it on to the
 * sound setting or to HapticController. OnDestroy drops the subscriptions.
 */
#include "feedback/SettingsPanel.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "feedback/HapticController.h"
#include "feedback/SoundsManager.h"

namespace burrow {

// Runs before the switches below wake, so each one starts on the stored side.
void SettingsPanel::Awake() {
    if (soundToggle) {
        // Set without notifying, so showing the stored choice is not taken for a user's flip and
        // written back.
        soundToggle->SetIsOnWithoutNotify(SoundsManager::StoredSound() != 0);
        soundToggle->onValueChanged.Add(this, &SettingsPanel::OnSoundSwitched);
    }
    if (vibrationToggle) {
        vibrationToggle->SetIsOnWithoutNotify(HapticController::IsEnable());
        vibrationToggle->onValueChanged.Add(this, &SettingsPanel::OnVibrationSwitched);
    }
}

void SettingsPanel::OnDestroy() {
    if (soundToggle) soundToggle->onValueChanged.Remove(this, &SettingsPanel::OnSoundSwitched);
    if (vibrationToggle) vibrationToggle->onValueChanged.Remove(this, &SettingsPanel::OnVibrationSwitched);
}

void SettingsPanel::OnSoundSwitched(bool on) {
    // With a slider the switch sets an absolute value, 1 or 0. Without one it can only call
    // SwitchSound, which is not told `on`.
    if (soundSettings && soundSettings->slider)
        soundSettings->slider->SetValue(on ? 1.0f : 0.0f);
    else if (soundSettings)
        soundSettings->SwitchSound();
}

void SettingsPanel::OnVibrationSwitched(bool on) { HapticController::SetEnable(on); }

void SettingsPanel::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("soundToggle", soundToggle);
    r("soundSettings", soundSettings);
    r("vibrationToggle", vibrationToggle);
}

}  // namespace burrow
