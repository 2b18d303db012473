// The settings screen: its switches slide and tint, and they really silence the sound and the
// haptics, with both choices kept in the store. Also the tab bar widget.
#include <gtest/gtest.h>

#include "economy/EconomyTestKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "feedback/HapticController.h"
#include "feedback/SwitchToggle.h"
#include "feedback/TapsHandler.h"

namespace burrow::testing {
namespace {

// Each test opens the real settings template and works its switches through their Toggle
// components, as a player's choice would. Choices pass through the Settings store, which a later
// screen reads back.
class SettingsScreenTest : public EconomyTest {
protected:
    GameObject* OpenSettings() {
        GameObject* go = Instantiate(Template::Load("templates/SettingsPanel"));
        go->SetActive(true);
        // Lets one frame pass before the screen is used, so the tests see it after its first
        // update.
        Frames(1);
        return go;
    }
    static Toggle* Switch(GameObject* screen, const std::string& row, const std::string& name) {
        // Looks a switch up by its path in the template, for example Card/SoundRow/Sound_Switch.
        // The row and the switch must exist, because the result is used without a check.
        return screen->transform()->Find("Card/" + row + "/" + name)->gameObject()->GetComponent<Toggle>();
    }
};

TEST_F(SettingsScreenTest, HandleSlidesToTheMirrorSideInAFifthOfASecondAndTints) {
    // Stored before the screen opens, because the switch takes its starting side from the store.
    Settings::SetInt("sound_on", 0);
    GameObject* screen = OpenSettings();
    Toggle* toggle = Switch(screen, "SoundRow", "Sound_Switch");
    auto* sw = toggle->GetComponent<SwitchToggle>();
    ASSERT_TRUE(sw && sw->uiHandleRectTransform && sw->backgroundImage);
    // The two sides mirror each other around zero, so this one value gives both ends of the slide.
    const float x0 = sw->uiHandleRectTransform->anchoredPosition.x;
    ASSERT_LT(x0, 0.0f) << "off: the handle starts on the left";
    const Color off = sw->backgroundImage->color;

    toggle->SetIsOn(true);
    Frames(6);  // 0.1 s: on the way
    const float mid = sw->uiHandleRectTransform->anchoredPosition.x;
    EXPECT_GT(mid, x0);
    EXPECT_LT(mid, -x0);
    EXPECT_TRUE(sw->isRunning);
    // Together with the 6 frames before, that makes 14, past the 12 frames that 0.2 s takes.
    Frames(8);
    EXPECT_FALSE(sw->isRunning);
    EXPECT_FLOAT_EQ(sw->uiHandleRectTransform->anchoredPosition.x, -x0);
    EXPECT_EQ(sw->backgroundImage->color, sw->backgroundActiveColor);

    // Two changes within 0.2 s: the second moves nothing, the toggle holds it.
    toggle->SetIsOn(false);
    Frames(2);
    // Comes 2 frames into the slide back. The handle finishes the move to the off side that was
    // already under way, while the toggle itself reads on.
    toggle->SetIsOn(true);
    Frames(20);
    EXPECT_FLOAT_EQ(sw->uiHandleRectTransform->anchoredPosition.x, x0);
    EXPECT_EQ(sw->backgroundImage->color, off);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(SettingsScreenTest, SwitchesSilenceSoundAndHapticsAndAreStored) {
    GameObject* screen = OpenSettings();
    Toggle* sound = Switch(screen, "SoundRow", "Sound_Switch");
    Toggle* vibration = Switch(screen, "VibrationRow", "Vibration_Switch");
    EXPECT_TRUE(sound->isOn()) << "a fresh game is audible";
    EXPECT_TRUE(vibration->isOn());
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);

    sound->SetIsOn(false);
    vibration->SetIsOn(false);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Settings::GetInt("sound_on", -1), 0);
    EXPECT_EQ(Settings::GetInt(HapticController::kVibrationKey, -1), 0);
    Haptics::ClearRecord();
    // Makes a pulse due, so that an empty record can only be the work of the switch and not of the
    // cool-down.
    GameManager::timeVibrate = 1.0f;
    GameManager::VIB_Rigid_Instance();
    EXPECT_TRUE(Haptics::record().empty());

    // A second screen (a relaunch) starts from the stored choices.
    world.Clear();
    // Clearing the world destroyed the first screen, so its switches must be looked up again. The
    // pointers taken above are no longer usable.
    GameObject* again = OpenSettings();
    EXPECT_FALSE(Switch(again, "SoundRow", "Sound_Switch")->isOn());
    EXPECT_FALSE(Switch(again, "VibrationRow", "Vibration_Switch")->isOn());
    Switch(again, "VibrationRow", "Vibration_Switch")->SetIsOn(true);
    GameManager::timeVibrate = 1.0f;
    GameManager::VIB_Rigid_Instance();
    EXPECT_EQ(Haptics::record().size(), 1u);
    // The volume is static, and leaving it at 0 would carry silence into later tests.
    AudioListener::volume = 1.0f;
}

TEST_F(SettingsScreenTest, TabBarShowsOneTabAndNoneForAnIndexOutside) {
    GameObject* bar = world.CreateObject("Tabs");
    auto* taps = bar->AddComponent<TapsHandler>();
    // The three lists run in parallel: the same index in each belongs to one tab.
    for (int i = 0; i < 3; ++i) {
        taps->backTaps.push_back(world.CreateObject("back" + std::to_string(i), bar->transform()));
        taps->frontTaps.push_back(world.CreateObject("front" + std::to_string(i), bar->transform()));
        taps->Panels.push_back(world.CreateObject("panel" + std::to_string(i), bar->transform()));
    }
    // Turns a list into a string with one digit per object, 1 for active, so a whole row can be
    // compared at once.
    auto shown = [&](const std::vector<GameObject*>& list) {
        std::string s;
        for (GameObject* g : list) s += g->activeSelf() ? '1' : '0';
        return s;
    };
    taps->ShowTap(1);
    // The back pictures are the reverse of the other two lists: the chosen tab hides its back and
    // shows its front and panel.
    EXPECT_EQ(shown(taps->backTaps), "101");
    EXPECT_EQ(shown(taps->frontTaps), "010");
    EXPECT_EQ(shown(taps->Panels), "010");
    // With three tabs no index equals 7, so every tab takes its unselected state and the lists are
    // not read out of range.
    taps->ShowTap(7);
    EXPECT_EQ(shown(taps->backTaps), "111");
    EXPECT_EQ(shown(taps->frontTaps), "000");
    EXPECT_EQ(shown(taps->Panels), "000");
}

}  // namespace
}  // namespace burrow::testing
