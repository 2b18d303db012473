/*
 * Ties one slider to the listener volume, the stored setting and a button's sprite. Start works
 * outwards from storage: the stored integer sets the slider silently, then volume and sprite
 * follow. A later slider change runs through SwitchSound, which reads the slider, sets the volume,
 * stores the value and updates the sprite. The slider subscription lasts from OnEnable to
 * OnDisable.
 */
#include "feedback/SoundsManager.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Types.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace burrow {

namespace {

constexpr const char* kButtonPath = "SoundButton/Button";

// The first active object named after the path's first part that holds the rest of the path.
GameObject* FindPath(GameObject* go, const std::string& head, const std::string& rest) {
    // An inactive or destroyed object ends the search for its whole subtree, not just for itself.
    if (!go->activeInHierarchy() || go->IsDestroyed()) return nullptr;
    if (go->name == head)
        if (Transform* t = go->transform()->Find(rest)) return t->gameObject();
    for (Transform* child : go->transform()->children())
        if (GameObject* found = FindPath(child->gameObject(), head, rest)) return found;
    return nullptr;
}

// The button below this object first, else anywhere in the scene.
GameObject* FindButton(const Component& self) {
    if (Transform* t = self.transform->Find(kButtonPath)) return t->gameObject();
    World* world = self.gameObject->world();
    if (!world) return nullptr;
    const std::string path = kButtonPath;
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash), rest = path.substr(slash + 1);
    for (GameObject* root : world->roots())
        if (GameObject* found = FindPath(root, head, rest)) return found;
    return nullptr;
}

float ListenerVolumeOf(float sliderValue) { return Mathf::Clamp(sliderValue, 0.0f, 1.0f); }

}  // namespace

int SoundsManager::StoredSound() { return Settings::GetInt(kSoundKey, kDefaultSound); }

void SoundsManager::ApplyStoredVolume() { AudioListener::volume = ListenerVolumeOf(static_cast<float>(StoredSound())); }

void SoundsManager::TakeSlider() {
    if (!slider) slider = GetComponent<Slider>();
}

void SoundsManager::OnEnable() {
    TakeSlider();
    // Registered under this, the key OnDisable removes by, so disabling and enabling again leaves
    // one handler rather than two.
    if (slider) slider->onValueChanged.Add(this, [this](float) { SwitchSound(); });
}

void SoundsManager::OnDisable() {
    if (slider) slider->onValueChanged.RemoveAll(this);
}

void SoundsManager::Start() {
    TakeSlider();
    soundButton = FindButton(*this);
    const int stored = StoredSound();
    // Showing the stored value is not a change of the setting: nothing is written.
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(stored));
    // The clamp matters because a stored value may lie outside 0 to 1: a stored 3 without a slider
    // gives volume 1.
    AudioListener::volume = ListenerVolumeOf(slider ? slider->value() : static_cast<float>(stored));
    ShowButtonSprite(AudioListener::volume > 0.0f);
}

void SoundsManager::SwitchSound() {
    if (!slider) return;
    const float value = slider->value();
    AudioListener::volume = ListenerVolumeOf(value);
    // lround makes a fractional slider value whole: 0.4 plays at 0.4 now but stores 0, while 0.5
    // stores 1.
    Settings::SetInt(kSoundKey, static_cast<int>(std::lround(value)));
    ShowButtonSprite(AudioListener::volume > 0.0f);
}

void SoundsManager::ShowButtonSprite(bool soundOn) {
    if (!soundButton) return;
    Image* image = soundButton->GetComponent<Image>();
    const Texture* sprite = soundOn ? soundOnSprite : soundOffSprite;
    // A missing image or sprite leaves the button's current look.
    if (image && sprite) image->sprite = sprite;
}

}  // namespace burrow
