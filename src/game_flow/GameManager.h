// The one component that drives play: the stored level index, level build and reset, the start on
// the first touch, win and loss, and three deferred-action queues that other components use to
// spread work over frames. The eight haptic entry points share one cool-down.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game_flow/Action.h"
#include "game_flow/DelayedCalls.h"
#include "game_flow/LevelsSectionInfo.h"

namespace burrow {

class FinalSector;
class ParticleSystem;
class ObjectTheme;
struct Finger;

class GameManager : public Component {
public:
    static GameManager* Instance;

    // Deferred-action queues, run once per frame by the shared instance (main thread only).
    static std::vector<Action> vibrates;            // one action every vibrateDelay seconds
    static std::vector<Action> FrameFireFuntions;   // at most 51 actions per frame, in order
    static std::vector<Action> SecenceFireFuntions; // one registered action per frame, in turn

    static constexpr const char* COINSKEY = "Coins";
    static constexpr const char* LevelKEY = "LevelIndex";
    static constexpr int FrameQueueBudget = 51;
    // Level indices the game plays and labels show ("Level 10000" at most). A stored index outside
    // 0..MaxLevelIndex is read as the nearest end; continuing from the last level replays it.
    static constexpr int MaxLevelIndex = 9999;

    // Seconds since the last haptic pulse, counted up to 1; a pulse needs at least 0.2.
    static float timeVibrate;
    static void VIB_Soft_Instance();
    static void VIB_Rigid_Instance();
    static void VIB_Heavy_Instance();
    static void VIB_Meduime_Instance();
    static void VIB_Success_Instance();
    static void VIB_Warining_Instance();
    static void VIB_Failure_Instance();
    static void VIB_Light_Instance();

    // Authored.
    int EnemeyPoolId = 0;
    float vibrateDelay = 0.02f;  // seconds between vibration-queue actions
    std::vector<ObjectTheme*> ExternelObjectThemes;
    std::vector<LevelsSectionInfo> LevelsSectionInfos;  // at least one
    FinalSector* finalSector = nullptr;
    ParticleSystem* confit = nullptr;

    // Run-time state.
    int currentLevelIndex = 0;
    LevelsSectionInfo currentLevelsSectionInfo;
    int startedGuysCount = 0;  // star reference, written by the level generator
    int winnedGuysCount = 0;
    int enemiesLeftCount = 0;
    float LevelBonus = 0.0f;
    // Wall-clock milliseconds of each level build, from LoadLevel to the next frame's update (--timings).
    static std::vector<double> levelBuildMs;

    bool isLoading = true;
    bool IsGameStarted = false;
    bool onGame = false;
    bool IsFinished = false;
    // Played and lost: from GameOver to the next Reset nothing more is won or paid.
    bool LevelLost() const { return IsGameStarted && !onGame && !IsFinished; }
    bool OnCached = false;
    float VibrateTime = 0.0f;
    int FrameFireFuntionsFireCount = 0;
    int secuenceCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

    void LoadLevel(bool UseSaved);
    void Reset();
    void StartGame();
    // Panels only: hides all and shows the in-game panel; play does not start.
    void OnGame();
    void Win(float waitTime, int soundIndex);
    void GameOver();
    void NextLevel();
    void Restart();
    void LoadPreviewsLevel();
    int GetLevelIndex();
    int GetCurrentLevelCount();
    void ReRangeLevelSectionInfos();
    int NextLevelIndex() const { return currentLevelIndex + 1; }
    int PreviewsLevelIndex() const { return currentLevelIndex - 1; }
    static int _levelIndex();
    // The stored "LevelIndex", bounded to 0..MaxLevelIndex (a value outside is reported, and left stored).
    static int ReadLevelIndex();

    // The three queue steps of a frame, in the order Update runs them.
    void VibrateQueueUpdate();
    void FrameQueueUpdate();
    void SequenceQueueUpdate();

    // 3 x (winned / started) with integer division; 0 without a start count.
    static int StarValue(int winned, int started);
    // "Level " + index, the analytics name of a level.
    static std::string LevelName(int index);

    // Delayed calls of the level's end (scaled time).
    DelayedCalls& delayedCalls() { return delayed_; }

private:
    std::chrono::steady_clock::time_point buildStart_{};
    bool buildTimed_ = false;
    void OnFingerDown(Finger* finger);
    void ShowCompletedPanel(int soundIndex);

    DelayedCalls delayed_;
    World* pluggedInto_ = nullptr;
};

}  // namespace burrow
