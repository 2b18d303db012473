/*
 * Turns the game's state into visible panels and label text, and passes button presses on to the
 * game manager. Opening a main panel mostly just adds it to the screen, so a caller that wants a
 * clean screen runs HideAll() first. After a win, control goes from ShowCompleted() to
 * ShowRewardCards(), through the next button or the gear, and then through a continue button to
 * the next level. The reward step depends on flags that ShowCompleted() resets, and on the time of
 * the last interstitial.
 */
#include "game_flow/UIManager.h"

#include "economy/CardsRewardHandler.h"
#include "economy/CoinsManager.h"
#include "economy/ElementProgression.h"
#include "economy/InGameItemsManager.h"
#include "economy/MysterioBoxesHandler.h"
#include "engine/core/Show.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game_flow/EnvironmentThemes.h"
#include "game_flow/GameManager.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/ProgressProp.h"
#include "level_elements/GearHandler.h"
#include "services/QuaysideMax.h"

namespace burrow {

// Set in Awake() and null again once that instance is destroyed, so users have to test it.
UIManager* UIManager::Instance = nullptr;

namespace {
// Reads the object's own flag, which stays true while a parent is hidden; callers that care about
// the parent test it separately.
bool Shown(const Component* c) { return c && c->gameObject->activeSelf(); }
}  // namespace

void UIManager::Panel(const char* name) { Trace::Emit("panel", TraceFields{{"name", name}}); }

// [SECTION] lifecycle

void UIManager::Awake() { Instance = this; }

void UIManager::Start() { QuaysideMax::ShowBannerAd(); }

// Each Add here has a matching Remove in OnDisable(). A button wired in just one of the two would
// run its handler twice after the component is switched off and on, or keep calling a disabled
// component.
void UIManager::OnEnable() {
    if (goOnGameButton) goOnGameButton->onClick.Add(this, &UIManager::_GoOnGame);
    if (restartButton) restartButton->onClick.Add(this, &UIManager::_RestartButton);
    if (inGameRestartButton) inGameRestartButton->onClick.Add(this, &UIManager::_InGameRestartButton);
    if (nextButton) nextButton->onClick.Add(this, &UIManager::_NextButton);
    for (Button* b : continueButtons)
        if (b) b->onClick.Add(this, &UIManager::_ContinueButton);
    if (shopButton) shopButton->onClick.Add(this, &UIManager::ShowShop);
    if (settingsButton) settingsButton->onClick.Add(this, &UIManager::ShowSettings);
    if (shopCloseButton) shopCloseButton->onClick.Add(this, &UIManager::_CloseShop);
    if (settingsCloseButton) settingsCloseButton->onClick.Add(this, &UIManager::_CloseSettings);
}

void UIManager::OnDisable() {
    if (goOnGameButton) goOnGameButton->onClick.Remove(this, &UIManager::_GoOnGame);
    if (restartButton) restartButton->onClick.Remove(this, &UIManager::_RestartButton);
    if (inGameRestartButton) inGameRestartButton->onClick.Remove(this, &UIManager::_InGameRestartButton);
    if (nextButton) nextButton->onClick.Remove(this, &UIManager::_NextButton);
    for (Button* b : continueButtons)
        if (b) b->onClick.Remove(this, &UIManager::_ContinueButton);
    if (shopButton) shopButton->onClick.Remove(this, &UIManager::ShowShop);
    if (settingsButton) settingsButton->onClick.Remove(this, &UIManager::ShowSettings);
    if (shopCloseButton) shopCloseButton->onClick.Remove(this, &UIManager::_CloseShop);
    if (settingsCloseButton) settingsCloseButton->onClick.Remove(this, &UIManager::_CloseSettings);
}

void UIManager::OnDestroy() {
    // The test keeps a late destruction of an older instance from clearing a newer one.
    if (Instance == this) Instance = nullptr;
}

// [SECTION] panels

void UIManager::reSetLevelIndex() {
    // Level indices count from zero, so index 0 reads "Level 1".
    if (t_LevelIndex && GameManager::Instance)
        t_LevelIndex->SetText("Level " + std::to_string(GameManager::Instance->currentLevelIndex + 1));
}

void UIManager::HideAll() {
    Show(start_Panel, false);
    Show(complete_Panel, false);
    Show(fail_Panel, false);
    Show(InGame_Panel, false);
    Show(boss_Panel, false);
    Show(shop_Panel, false);
    Show(settings_Panel, false);
    // The counter's frame is the text's parent, so hiding the text alone would leave an empty
    // frame on screen. A text without a parent is left as it is.
    if (t_GuysCount && t_GuysCount->transform->parent()) Show(t_GuysCount->transform->parent()->gameObject(), false);
}

void UIManager::ShowStart() {
    Show(start_Panel, true);
    // Upgrades stay hidden on the first level, index 0. The choice is made at each showing, so
    // coming back from the shop or settings repeats it.
    Show(Upgrades_Panel, GameManager::_levelIndex() > 0);
    Panel("start");
}

void UIManager::ShowShop() {
    Show(start_Panel, false);
    Show(shop_Panel, true);
    Panel("shop");
}

void UIManager::ShowSettings() {
    Show(start_Panel, false);
    Show(settings_Panel, true);
    Panel("settings");
}

void UIManager::_CloseShop() {
    Show(shop_Panel, false);
    ShowStart();
}

void UIManager::_CloseSettings() {
    Show(settings_Panel, false);
    ShowStart();
}

void UIManager::ShowInGame() {
    Show(InGame_Panel, true);
    if (t_GuysCount && t_GuysCount->transform->parent()) Show(t_GuysCount->transform->parent()->gameObject(), true);
    Panel("ingame");
    if (LevelGenerator::Instance) LevelGenerator::Instance->updateEntitieCount();
}

void UIManager::ShowBossFight() {
    Show(boss_Panel, true);
    if (EnvirmentTheme_boss_Panel) EnvirmentTheme_boss_Panel->DoInstantiate();
    Panel("boss");
}

void UIManager::ShowFailed() {
    Show(fail_Panel, true);
    Panel("failed");
}

// Opens the win screen on its main page and fills in the results. Without a game manager the level
// and guy labels keep their old text, while coins and keys fall back to 0 when their managers are
// absent.
void UIManager::ShowCompleted() {
    Debug::Log("show");
    GameManager* gm = GameManager::Instance;
    if (t_LevelIndexPassed && gm)
        t_LevelIndexPassed->SetText("Level " + std::to_string(gm->currentLevelIndex + 1) + " passed!");
    Show(complete_Panel, true);
    // A reward step from the previous win may still be active under the panel, since
    // _ContinueButton() hides just the parent. Left on, it would make RewardStepShown() true and
    // ShowRewardCards() would return at once.
    HideAllCompletePanels();
    Show(MainWin_Panel, true);
    Panel("completed");
    if (gearHandler) gearHandler->StartGear();
    if (elementProgression) {
        elementProgression->Initialization();
        // Read after Initialization() so that the trace reflects the item chosen for this win, if
        // there is one.
        if (elementProgression->targetItem) Panel("progression");
    }
    if (gm) {
        if (t_WinnedGuysCount) t_WinnedGuysCount->SetNumber(gm->winnedGuysCount);
        if (t_EnemiesLeftCount) t_EnemiesLeftCount->SetNumber(gm->enemiesLeftCount);
    }
    if (t_LevelCoins) t_LevelCoins->SetNumber(CoinsManager::Instance ? CoinsManager::Instance->LevelCoins : 0);
    int keys = InGameItemsManager::Instance ? InGameItemsManager::Instance->GetCurrentKeyCount() : 0;
    if (t_Keys) t_Keys->SetNumber(static_cast<double>(keys), 1);
}

void UIManager::HideAllCompletePanels() {
    Show(MainWin_Panel, false);
    Show(cardsRewardHandler, false);
    Show(mysterioBoxesHandler, false);
}

bool UIManager::RewardStepShown() const {
    // The parent test matters because a reward handler can keep its own active flag after the
    // completed panel has closed.
    return complete_Panel && complete_Panel->activeInHierarchy() && (Shown(cardsRewardHandler) || Shown(mysterioBoxesHandler));
}

void UIManager::ShowRewardCards(bool ShowInterstitialAd) {
    // One reward step per completed panel: the gear's delayed hand-over may come after the player
    // already went on with the next button.
    if (RewardStepShown()) return;
    HideAllCompletePanels();
    // Unscaled time keeps slow motion or a pause from stretching the wait. With an interstitial at
    // 40 seconds, the next is possible only after 70; a call at exactly 70 still shows none.
    // showedTime starts at 0, so the first one waits out the spacing as well.
    if (Time::unscaledTime - showedTime > InterstitialSpacing && ShowInterstitialAd) {
        // Stored before the request, so the spacing counts from the attempt, whatever its outcome.
        showedTime = Time::unscaledTime;
        Debug::Log("ShowInterstitial");
        QuaysideMax::ShowInterstitial([](const std::string&, const std::string&, int) {}, "", 0);
    }
    int keys = InGameItemsManager::Instance ? InGameItemsManager::Instance->GetCurrentKeyCount() : 0;
    // Exactly three keys open the boxes; any other count, higher ones included, leads to the
    // cards.
    if (keys == 3) {
        // The handler's object is shown before Initialize(), so its setup runs on an active
        // object; the cards branch keeps the same order.
        Show(mysterioBoxesHandler, true);
        Panel("mysteryboxes");
        if (mysterioBoxesHandler) mysterioBoxesHandler->Initialize();
    } else {
        Show(cardsRewardHandler, true);
        Panel("rewardcards");
        if (cardsRewardHandler) cardsRewardHandler->Initialize();
    }
}

bool UIManager::EndScreenShown() const {
    return (complete_Panel && complete_Panel->activeInHierarchy()) || (fail_Panel && fail_Panel->activeInHierarchy());
}

// [SECTION] tap bar and counters

void UIManager::ShowTapBarPanel() {
    Show(tapBar_Panel, true);
    // The bar starts empty each time, without the fill left from its last use.
    SetTapBarFill(0.0f);
}

void UIManager::SetTapBarFill(float v) {
    if (tapBar_Img) tapBar_Img->fillAmount = v;
}

void UIManager::TapBarFill() {
    if (tapBarAnimation) tapBarAnimation->DORestart();
}

void UIManager::HideTapBarPanel() { Show(tapBar_Panel, false); }

void UIManager::SetGuysCount(int count) {
    // The pulse plays on a real change only, so callers may repeat the same count freely.
    // lastCount starts at 0, so a first count of 0 sets the text without a pulse.
    if (count != lastCount) {
        lastCount = count;
        if (GuysCountAnimation) {
            GuysCountAnimation->DORestart();
            GuysCountAnimation->DOPlayForward();
        }
    }
    if (t_GuysCount) t_GuysCount->SetNumber(count);
}

// Lays the strip out in blocks of five levels. For levelIndex 7, c is 2: cells 0 and 1 show 6 and
// 7 as passed, cell 2 shows 8 as current, and cells 3 and 4 show 9 and 10 as ahead.
void UIManager::SetProgression(int levelIndex) {
    int c = levelIndex % 5;
    int n = static_cast<int>(progressProps.size());
    // Gives null for an index outside the strip or an unset entry, so a shorter strip is filled as
    // far as it goes.
    auto cell = [&](int i) -> ProgressProp* { return i >= 0 && i < n ? progressProps[static_cast<size_t>(i)] : nullptr; };
    for (int i = 0; i < c; ++i)
        if (ProgressProp* p = cell(i)) p->setState(1, std::to_string(levelIndex + 1 - c + i));
    for (int j = 0; c + j < n; ++j)
        if (ProgressProp* p = cell(c + j)) p->setState(0, std::to_string(levelIndex + 1 + j));
    // Has to follow the loop above, which starts at the current cell and has just marked it as
    // ahead.
    if (ProgressProp* p = cell(c)) p->setState(2, std::to_string(levelIndex + 1));
    // Four gaps between five cells make 0.25 each: c of 2 puts the slider at 0.5, and c of 4 at 1.
    if (progressSlider) progressSlider->SetValue(static_cast<float>(c) * 0.25f);
}

void UIManager::setStars(int x) {
    for (int k = 0; k < 3 && k < static_cast<int>(Stars.size()); ++k) Show(Stars[static_cast<size_t>(k)], k + 1 < x);
}

void UIManager::OnNameChanged(const std::string& input) {
    // An empty entry keeps the previous name, both in memory and in the settings.
    if (input.empty()) return;
    playerName = input;
    Settings::SetString(PLAYER_NAME_PREFS, input);
}

// [SECTION] buttons

void UIManager::_GoOnGame() {
    if (GameManager::Instance) GameManager::Instance->OnGame();
}

void UIManager::_RestartButton() {
    if (GameManager::Instance) GameManager::Instance->Restart();
}

void UIManager::_InGameRestartButton() {
    // onGame is tested because this button's press could otherwise restart a level that has
    // already ended.
    if (GameManager::Instance && GameManager::Instance->onGame) GameManager::Instance->Restart();
}

void UIManager::_NextButton() {
    // After the gear paid, the reward step never asks for an interstitial.
    ShowRewardCards(!(gearHandler && gearHandler->IsClaimed));
}

void UIManager::_ContinueButton() {
    // Closes the whole win screen before the level changes, so EndScreenShown() no longer reports
    // it through this panel.
    Show(complete_Panel, false);
    if (GameManager::Instance) GameManager::Instance->NextLevel();
}

void UIManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("start_Panel", start_Panel);
    r("InGame_Panel", InGame_Panel);
    r("boss_Panel", boss_Panel);
    r("complete_Panel", complete_Panel);
    r("fail_Panel", fail_Panel);
    r("Upgrades_Panel", Upgrades_Panel);
    r("MainWin_Panel", MainWin_Panel);
    r("gearHandler", gearHandler);
    r("tapBar_Panel", tapBar_Panel);
    r("tapBar_Img", tapBar_Img);
    r("tapBarAnimation", tapBarAnimation);
    r("EnvirmentTheme_boss_Panel", EnvirmentTheme_boss_Panel);
    r("t_LevelIndex", t_LevelIndex);
    r("t_LevelIndexPassed", t_LevelIndexPassed);
    r("t_GuysCount", t_GuysCount);
    r("GuysCountAnimation", GuysCountAnimation);
    r("t_LevelCoins", t_LevelCoins);
    r("t_Keys", t_Keys);
    r("t_WinnedGuysCount", t_WinnedGuysCount);
    r("t_EnemiesLeftCount", t_EnemiesLeftCount);
    r("progressProps", progressProps);
    r("progressSlider", progressSlider);
    r("Stars", Stars);
    r("elementProgression", elementProgression);
    r("cardsRewardHandler", cardsRewardHandler);
    r("mysterioBoxesHandler", mysterioBoxesHandler);
    r("goOnGameButton", goOnGameButton);
    r("restartButton", restartButton);
    r("inGameRestartButton", inGameRestartButton);
    r("nextButton", nextButton);
    r("continueButtons", continueButtons);
    r("shop_Panel", shop_Panel);
    r("settings_Panel", settings_Panel);
    r("shopButton", shopButton);
    r("settingsButton", settingsButton);
    r("shopCloseButton", shopCloseButton);
    r("settingsCloseButton", settingsCloseButton);
    r("playerName", playerName);
}

}  // namespace burrow
