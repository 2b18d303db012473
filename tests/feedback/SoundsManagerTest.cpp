/*
 * Holds the sound switch to one rule: the stored "sound_on" number, the slider, the listener
 * volume and the button's sprite must agree. The switch tests build a switch, run one frame so
 * that it starts, then move its slider and check the results at once. Settings live in memory and
 * outlast world.Clear, so a test that needs a blank start after clearing also calls
 * Settings::DeleteAll. One test reads the setting through the dispatcher alone, and the last one
 * covers an audio button that must leave the global pause untouched.
 */
#include <gtest/gtest.h>

#include <optional>

#include "SoundTestKit.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "feedback/AudioController.h"
#include "feedback/SoundsManager.h"

using namespace burrow;
using namespace burrow::soundkit;

namespace {

class SoundsManagerTest : public SoundFixture {
protected:
    // The settings screen's switch: a 0..1 whole-number slider with the manager on it, and its
    // button image at "SoundButton/Button" below it.
    SoundsManager* MakeSwitch(bool withButton = true) {
        // Stays inactive until the range, the sprites and the button are in place, so the manager
        // does not wake before it can find them.
        GameObject* go = world.CreateObject("SoundSlider");
        go->SetActive(false);
        Slider* slider = go->AddComponent<Slider>();
        slider->minValue = 0;
        slider->maxValue = 1;
        slider->wholeNumbers = true;
        SoundsManager* sm = go->AddComponent<SoundsManager>();
        sm->soundOnSprite = &onSprite;
        sm->soundOffSprite = &offSprite;
        if (withButton) {
            GameObject* holder = world.CreateObject("SoundButton", go->transform());
            buttonImage = world.CreateObject("Button", holder->transform())->AddComponent<Image>();
        }
        go->SetActive(true);
        return sm;
    }
    // An empty optional means the key was never written, which a plain GetInt could not tell apart
    // from a stored number.
    std::optional<int> Stored() const {
        if (!Settings::HasKey("sound_on")) return std::nullopt;
        return Settings::GetInt("sound_on", -100);
    }

    Texture onSprite, offSprite;
    // Belongs to the world: after world.Clear it must not be read until MakeSwitch(true) has set
    // it again.
    Image* buttonImage = nullptr;
};

struct StartCase {
    std::optional<int> stored;
    float shown;   // slider value
    float volume;  // listener volume
};

// What the switch shows is what is heard, from the first frame; showing it writes nothing.
TEST_F(SoundsManagerTest, TheSwitchStartsAtTheStoredValueAndTheListenerFollowsIt) {
    // With no key the game counts as switched on: slider 1, volume 1.
    const StartCase cases[] = {{std::nullopt, 1, 1}, {0, 0, 0}, {1, 1, 1}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.stored ? *c.stored : -1);
        // The old switch goes before the settings and the volume are reset, so it is not there to
        // react to either.
        world.Clear();
        Settings::DeleteAll();
        if (c.stored) Settings::SetInt("sound_on", *c.stored);
        AudioListener::volume = 0.5f;  // neither value
        SoundsManager* sm = MakeSwitch();
        world.Frame(1.0f / 60.0f);
        ASSERT_NE(sm->slider, nullptr);
        EXPECT_FLOAT_EQ(sm->slider->value(), c.shown);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.volume);
        // Placing the slider at its starting value must not save: a missing key stays missing
        // instead of becoming 1.
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(buttonImage->sprite, c.volume > 0 ? &onSprite : &offSprite);
    }
}

TEST_F(SoundsManagerTest, SwitchingAppliesTheValueToTheListenerAndStoresIt) {
    SoundsManager* sm = MakeSwitch();
    world.Frame(1.0f / 60.0f);

    // No frame runs between SetValue and the checks, so volume, setting and sprite must all follow
    // within the call.
    sm->slider->SetValue(0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(buttonImage->sprite, &offSprite);

    sm->slider->SetValue(1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(buttonImage->sprite, &onSprite);
}

TEST_F(SoundsManagerTest, ASwitchedOffGameStartsSilentBeforeTheSettingsScreenOpens) {
    Settings::SetInt("sound_on", 0);
    // Waking the dispatcher is enough to apply the setting; neither a frame nor a switch is
    // involved.
    MakeDispatcher();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);

    world.Clear();
    Settings::DeleteAll();
    AudioListener::volume = 0.25f;
    MakeDispatcher();
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(SoundsManagerTest, TheButtonIsFoundAnywhereInTheSceneAndTheSwitchWorksWithoutOne) {
    GameObject* screen = world.CreateObject("Settings");
    // Under another root object here, not below the slider. The match is the "Button" child, not
    // its "SoundButton" holder.
    GameObject* holder = world.CreateObject("SoundButton", screen->transform());
    Image* image = world.CreateObject("Button", holder->transform())->AddComponent<Image>();
    SoundsManager* sm = MakeSwitch(false);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(sm->soundButton, image->gameObject);
    sm->slider->SetValue(0);
    EXPECT_EQ(image->sprite, &offSprite);

    world.Clear();
    SoundsManager* lone = MakeSwitch(false);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(lone->soundButton, nullptr);
    lone->slider->SetValue(0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(SoundsManagerTest, ADisabledSwitchNoLongerListensToItsSlider) {
    SoundsManager* sm = MakeSwitch();
    world.Frame(1.0f / 60.0f);
    sm->SetEnabled(false);
    sm->slider->SetValue(0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(Stored(), std::nullopt);
    sm->SetEnabled(true);
    // The slider still sits at 0 from the disabled phase, so it goes to 1 first to make the last 0
    // a real change.
    sm->slider->SetValue(1);
    sm->slider->SetValue(0);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(SoundsManagerTest, ToggleAudioLeavesTheGlobalPauseAsItWas) {
    GameObject* go = world.CreateObject("AudioButton");
    Button* button = go->AddComponent<Button>();
    AudioController* ac = go->AddComponent<AudioController>();
    // Both starting states are tried, so neither flipping the pause nor forcing it to one value
    // could pass.
    for (bool paused : {false, true}) {
        AudioListener::pause = paused;
        ac->ToggleAudio();
        EXPECT_EQ(AudioListener::pause, paused);
        button->onClick.Invoke();
        EXPECT_EQ(AudioListener::pause, paused);
    }
    EXPECT_TRUE(button->onClick.Contains(ac, &AudioController::ToggleAudio));
    ac->SetEnabled(false);
    EXPECT_FALSE(button->onClick.Contains(ac, &AudioController::ToggleAudio));
}

}  // namespace
