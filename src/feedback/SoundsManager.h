// The sound switch of the settings screen: a slider (0 to 1; whole numbers make it an on/off
// switch) whose value is the listener volume, stored under "sound_on".
//
// Decisions:
// - A key never written reads as 1: a fresh game is audible and its switch shows it. A stored
//   value keeps its meaning (the slider value, as an integer).
// - The stored value is applied to the listener when the game starts (the dispatcher calls
//   ApplyStoredVolume) and again when the switch starts, so what the switch shows is what is heard
//   even before the settings screen was ever opened.
// - SwitchSound runs whenever the slider's value changes; a control elsewhere may call it too.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class GameObject;
class Slider;
class Texture;

class SoundsManager : public Component {
public:
    static constexpr const char* kSoundKey = "sound_on";
    // What "sound_on" reads as before anything was stored.
    static constexpr int kDefaultSound = 1;

    Slider* slider = nullptr;           // the slider of its own object, taken before the first frame
    GameObject* soundButton = nullptr;  // "SoundButton/Button", found before the first frame
    // The button image's sprite while sound is on / off; set by the screen that builds the switch.
    const Texture* soundOnSprite = nullptr;
    const Texture* soundOffSprite = nullptr;

    // Listener volume <- slider value; the value is stored as an integer under "sound_on"; the
    // button's sprite follows.
    void SwitchSound();

    // The stored "sound_on", or kDefaultSound when nothing was stored.
    static int StoredSound();
    // Listener volume <- the stored value.
    static void ApplyStoredVolume();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void TakeSlider();
    void ShowButtonSprite(bool soundOn);
};

}  // namespace burrow
