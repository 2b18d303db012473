// The settings screen's two switches: sound (through the sound setting's slider, so the listener
// volume and "sound_on" follow) and vibration. Each switch shows the stored choice when the screen
// first opens.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class SoundsManager;
class Toggle;

class SettingsPanel : public Component {
public:
    Toggle* soundToggle = nullptr;
    SoundsManager* soundSettings = nullptr;  // on a slider whose value is the volume
    Toggle* vibrationToggle = nullptr;

    void OnSoundSwitched(bool on);
    void OnVibrationSwitched(bool on);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
