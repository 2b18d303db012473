// Switches the screen's panels through a level (start, in play, boss fight, completed, failed),
// fills their labels (level number, progress strip, guy counter, stars, results) and opens the
// reward step after a win.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class Button;
class CardsRewardHandler;
class ElementProgression;
class EnvironmentThemes;
class GearHandler;
class Image;
class MysterioBoxesHandler;
class ProgressProp;
class Slider;
class Text;
class TweenAnimation;

class UIManager : public Component {
public:
    static UIManager* Instance;
    static constexpr const char* PLAYER_NAME_PREFS = "PLAYER_Name";
    static constexpr float InterstitialSpacing = 30.0f;  // real seconds between interstitials

    GameObject* start_Panel = nullptr;
    GameObject* InGame_Panel = nullptr;
    GameObject* boss_Panel = nullptr;
    GameObject* complete_Panel = nullptr;
    GameObject* fail_Panel = nullptr;
    GameObject* Upgrades_Panel = nullptr;
    GameObject* MainWin_Panel = nullptr;
    GearHandler* gearHandler = nullptr;  // the completed screen's bonus gear
    GameObject* tapBar_Panel = nullptr;
    Image* tapBar_Img = nullptr;
    TweenAnimation* tapBarAnimation = nullptr;  // pulse played on each tap
    EnvironmentThemes* EnvirmentTheme_boss_Panel = nullptr;
    Text* t_LevelIndex = nullptr;
    Text* t_LevelIndexPassed = nullptr;
    Text* t_GuysCount = nullptr;            // its parent object is the counter's frame
    TweenAnimation* GuysCountAnimation = nullptr;  // pulse played when the count changes
    Text* t_LevelCoins = nullptr;
    Text* t_Keys = nullptr;
    Text* t_WinnedGuysCount = nullptr;
    Text* t_EnemiesLeftCount = nullptr;
    std::vector<ProgressProp*> progressProps;
    Slider* progressSlider = nullptr;
    std::vector<GameObject*> Stars;
    ElementProgression* elementProgression = nullptr;
    CardsRewardHandler* cardsRewardHandler = nullptr;
    MysterioBoxesHandler* mysterioBoxesHandler = nullptr;
    Button* goOnGameButton = nullptr;
    Button* restartButton = nullptr;
    Button* inGameRestartButton = nullptr;  // a corner of the in-game screen: start this level again
    // The main page's way on when the gear is not claimed: opens the reward step.
    Button* nextButton = nullptr;
    // The reward step's continue controls (cards and boxes): on to the next level.
    std::vector<Button*> continueButtons;
    GameObject* shop_Panel = nullptr;      // the skin shop, opened from the start panel
    GameObject* settings_Panel = nullptr;  // sound and vibration switches
    Button* shopButton = nullptr;
    Button* settingsButton = nullptr;
    Button* shopCloseButton = nullptr;
    Button* settingsCloseButton = nullptr;
    std::string playerName = "Player";

    int lastCount = 0;
    float showedTime = 0.0f;  // real time of the last interstitial

    const std::string& PlayerName() const { return playerName; }

    void reSetLevelIndex();
    void HideAll();
    void ShowStart();
    void ShowInGame();
    void ShowBossFight();
    void ShowCompleted();
    void ShowFailed();
    void HideAllCompletePanels();
    void ShowRewardCards(bool ShowInterstitialAd);
    void ShowTapBarPanel();
    void SetTapBarFill(float v);
    void TapBarFill();
    void HideTapBarPanel();
    void SetGuysCount(int count);
    void SetProgression(int levelIndex);
    void setStars(int x);
    void OnNameChanged(const std::string& input);

    void _GoOnGame();
    void _RestartButton();
    // During play only: a won level stays won, a lost one has the failed panel's own restart.
    void _InGameRestartButton();
    void _ContinueButton();
    // The main page's next button: the reward step, an interstitial allowed unless the gear paid.
    void _NextButton();
    // The start panel's screens: each covers the start panel and goes back to it.
    void ShowShop();
    void ShowSettings();
    void _CloseShop();
    void _CloseSettings();

    // Whether a level's end screen is up (for the runner).
    bool EndScreenShown() const;
    // Whether the completed panel shows its reward step (cards or boxes).
    bool RewardStepShown() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    static void Panel(const char* name);
};

}  // namespace burrow
