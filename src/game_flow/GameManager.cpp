/*
 * Takes a level from build to result and works through the shared action queues once per frame.
 * LoadLevel picks the level-range record and has the generator build, then Reset clears counts,
 * panels and flags; a touch or StartGame opens play after that. Win and GameOver act only while
 * onGame is set and clear it, so an attempt ends once. Their panels appear later through delayed_,
 * which LoadLevel empties to keep an old result off a new level. The queues and the haptic
 * cool-down are static and outlive the instance.
 */
#include "game_flow/GameManager.h"

#include <algorithm>
#include <exception>

#include "economy/CoinsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Touch.h"
#include "engine/render/ParticleSystem.h"
#include "engine/settings/Settings.h"
#include "feedback/HapticController.h"
#include "feedback/Haptics.h"
#include "feedback/SoundManager.h"
#include "field/Player.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/LevelsSectionInfoComparable.h"
#include "game_flow/ObjectTheme.h"
#include "game_flow/UIManager.h"
#include "level_elements/FinalSector.h"
#include "services/GameAnalytic.h"

namespace burrow {

GameManager* GameManager::Instance = nullptr;
std::vector<double> GameManager::levelBuildMs;
std::vector<Action> GameManager::vibrates;
std::vector<Action> GameManager::FrameFireFuntions;
std::vector<Action> GameManager::SecenceFireFuntions;
float GameManager::timeVibrate = 0.0f;

// [SECTION] haptics

namespace {
void Pulse(HapticKind kind) {
    // One timer serves every kind: a Heavy pulse 0.1 s after a Soft one is dropped, not postponed.
    if (GameManager::timeVibrate < 0.2f) return;
    // Tested before the timer is cleared, so a pulse that is switched off does not use up the
    // cool-down.
    if (!HapticController::IsEnable()) return;  // switched off in the settings
    GameManager::timeVibrate = 0.0f;
    Haptics::Play(kind);
}

void PlaySound(clip c) {
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(c, 0);
}

// Runs an entry of a queue that the action itself may change (a guy that disables removes its
// own entry): member actions are copied without allocating, free ones keep their function alive.
void RunEntry(const Action& a) {
    if (a.invoke) {
        auto invoke = a.invoke;
        const void* target = a.target;
        Action::MethodKey method = a.method;
        // From here on the entry may be removed or moved by the action, so only the local copies
        // are used.
        invoke(target, method);
    } else if (a.fn) {
        std::function<void()> fn = a.fn;
        fn();
    }
}
}  // namespace

void GameManager::VIB_Soft_Instance() { Pulse(HapticKind::Soft); }
void GameManager::VIB_Rigid_Instance() { Pulse(HapticKind::Rigid); }
void GameManager::VIB_Heavy_Instance() { Pulse(HapticKind::Heavy); }
void GameManager::VIB_Meduime_Instance() { Pulse(HapticKind::Medium); }
void GameManager::VIB_Success_Instance() { Pulse(HapticKind::Success); }
void GameManager::VIB_Warining_Instance() { Pulse(HapticKind::Warning); }
void GameManager::VIB_Failure_Instance() { Pulse(HapticKind::Failure); }
void GameManager::VIB_Light_Instance() { Pulse(HapticKind::Light); }

// [SECTION] lifecycle

void GameManager::Awake() {
    Instance = this;
    Touch::onFingerDown.Add(this, &GameManager::OnFingerDown);
    currentLevelIndex = ReadLevelIndex();
    OnCached = true;
    Time::targetFrameRate = 60;
    // Remembered so that OnDestroy takes delayed_ out of the same world it was added to.
    pluggedInto_ = gameObject->world();
    pluggedInto_->AddSubsystem(&delayed_);
}

void GameManager::Start() {
    LoadLevel(false);
    Reset();
    isLoading = false;
}

void GameManager::OnDestroy() {
    Touch::onFingerDown.Remove(this, &GameManager::OnFingerDown);
    // delayed_ is a member of this object, so the world must let go of its pointer before the
    // object is gone.
    if (pluggedInto_) pluggedInto_->RemoveSubsystem(&delayed_);
    pluggedInto_ = nullptr;
    delayed_.Clear();
    if (Instance == this) Instance = nullptr;
}

void GameManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("EnemeyPoolId", EnemeyPoolId);
    r("vibrateDelay", vibrateDelay);
    r("ExternelObjectThemes", ExternelObjectThemes);
    r("LevelsSectionInfos", LevelsSectionInfos, Entries{1});
    r("finalSector", finalSector);
    r("confit", confit);
}

void GameManager::OnFingerDown(Finger* finger) {
    // A touch on the interface does not start play; a null finger counts as a touch outside it.
    if (IsGameStarted || (finger && finger->isOverGui)) return;
    IsGameStarted = true;
    onGame = true;
    Trace::Emit("play_started");
    OnGame();
}

// [SECTION] level lifecycle

int GameManager::GetLevelIndex() {
    if (!OnCached) {
        currentLevelIndex = ReadLevelIndex();
        OnCached = true;
    }
    return currentLevelIndex;
}

// Also works without an instance, reading the store anew on each call.
int GameManager::_levelIndex() { return Instance ? Instance->GetLevelIndex() : ReadLevelIndex(); }

int GameManager::ReadLevelIndex() {
    // The store may hold anything (an old build, a hand-edited file): labels print index + 1 and
    // the progress row index + 5, which must not overflow.
    const int stored = Settings::GetInt(LevelKEY, 0);
    const int index = std::clamp(stored, 0, MaxLevelIndex);
    if (index != stored)
        Debug::LogWarning("GameManager: stored LevelIndex " + std::to_string(stored) + " is outside 0.." +
                          std::to_string(MaxLevelIndex) + "; playing level index " + std::to_string(index));
    return index;
}

int GameManager::GetCurrentLevelCount() {
    // The sort reorders the member itself, and LoadLevel counts on that: it reads front() as the
    // chosen record right after this call. Records that compare equal keep the order they had.
    std::stable_sort(LevelsSectionInfos.begin(), LevelsSectionInfos.end(), LevelsSectionInfoComparable(currentLevelIndex));
    return LevelsSectionInfos.empty() ? 0 : LevelsSectionInfos.front().SectionCount;
}

void GameManager::ReRangeLevelSectionInfos() {
    // Sorts as for level 0, replacing the order that GetCurrentLevelCount left for the current
    // level.
    std::stable_sort(LevelsSectionInfos.begin(), LevelsSectionInfos.end(), LevelsSectionInfoComparable(0));
}

void GameManager::LoadLevel(bool UseSaved) {
    buildStart_ = std::chrono::steady_clock::now();
    buildTimed_ = true;
    // What the last level asked for later (its end panels, payouts) ends with it.
    delayed_.Clear();
    IsGameStarted = false;
    // Keeps Update away from the queues until Reset clears it, which is why each caller here
    // follows LoadLevel with Reset.
    isLoading = true;
    if (UIManager::Instance) UIManager::Instance->reSetLevelIndex();
    if (LevelsSectionInfos.empty()) {
        // Without a level-range record nothing can be built; say so instead of failing later.
        Debug::LogError("GameManager: LevelsSectionInfos is empty, no level can be built");
        return;
    }
    int sectionCount = GetCurrentLevelCount();
    // A copy, so sorting the list again later does not change the record of the level in play.
    currentLevelsSectionInfo = LevelsSectionInfos.front();
    if (LevelGenerator::Instance)
        LevelGenerator::Instance->InstitateLevel(currentLevelIndex, currentLevelsSectionInfo.difficultyState, sectionCount,
                                                 currentLevelsSectionInfo, UseSaved);
    for (ObjectTheme* t : ExternelObjectThemes)
        if (t) t->DoInstantiate();
}

void GameManager::Reset() {
    if (FinalGuysNumberUI::Instance) {
        FinalGuysNumberUI::Instance->SetEnemiesCount(0);
        FinalGuysNumberUI::Instance->SetGuysCount(0);
    }
    if (Player::Instance) Player::Instance->OnGuysCountChanged(0);
    if (LevelGenerator::Instance) LevelGenerator::Instance->DoReset();
    if (CameraManagement::Instance) CameraManagement::Instance->Reset();
    if (CoinsManager::Instance) CoinsManager::Instance->Reset();
    if (UIManager* ui = UIManager::Instance) {
        // Must come before ShowStart, or it would hide the start panel again.
        ui->HideAll();
        ui->HideTapBarPanel();
        ui->ShowStart();
        ui->SetProgression(currentLevelIndex);
    }
    LevelBonus = 0.0f;
    if (CameraManagement::Instance) CameraManagement::Instance->SetCamIndex(0, true);
    if (confit) confit->gameObject->SetActive(false);
    // LevelLost() is derived from IsGameStarted, onGame and IsFinished, so the three are cleared
    // together; leaving IsGameStarted set would make the fresh level read as lost.
    IsGameStarted = false;
    isLoading = false;
    onGame = false;
    IsFinished = false;
}

// Takes the same steps as an accepted touch, but without testing whether play has already started.
void GameManager::StartGame() {
    IsGameStarted = true;
    onGame = true;
    Trace::Emit("play_started");
    OnGame();
}

void GameManager::OnGame() {
    if (UIManager* ui = UIManager::Instance) {
        ui->HideAll();
        ui->ShowInGame();
    }
}

void GameManager::Win(float waitTime, int soundIndex) {
    // A second Win, or a Win after GameOver, stops here because both have cleared onGame.
    if (!onGame) return;
    Debug::Log("Open");
    IsFinished = true;
    Trace::Emit("win", TraceFields{{"wait", waitTime}, {"sound", soundIndex}});
    if (finalSector && finalSector->gameObject->activeInHierarchy()) {
        PlaySound(clip::fireworks);
        PlaySound(clip::fitality);
        finalSector->OpenDoor();
    }
    onGame = false;
    // Counted at the moment of winning, since the crowds may still change before the panel shows.
    // ShowCompletedPanel works out the stars from this number.
    winnedGuysCount = Player::Instance ? Player::Instance->guysCount() : 0;
    enemiesLeftCount = LevelGenerator::Instance ? LevelGenerator::Instance->enemiesCount : 0;
    // With a waitTime of 5 the effect starts after 2 s and the completed panel shows after 5 s.
    // Loading a level before then drops both calls.
    delayed_.Add(waitTime - 3.0f, [this] {
        if (!confit) return;
        confit->gameObject->SetActive(true);
        confit->Play();
    });
    delayed_.Add(waitTime, [this, soundIndex] { ShowCompletedPanel(soundIndex); });
    GameAnalytic::AddProgression(LevelProgression(2, LevelName(currentLevelIndex)));
}

void GameManager::ShowCompletedPanel(int soundIndex) {
    if (UIManager* ui = UIManager::Instance) {
        ui->HideAll();
        ui->ShowCompleted();
    }
    PlaySound(soundIndex == 1 ? clip::Win2 : soundIndex == 2 ? clip::Win3 : clip::Win);
    // The counts are read when this call fires. A LoadLevel in between would drop it, so they
    // still belong to the level just won.
    delayed_.Add(0.1f, [this] {
        if (UIManager::Instance) UIManager::Instance->setStars(StarValue(winnedGuysCount, startedGuysCount));
    });
}

void GameManager::GameOver() {
    if (!onGame) return;
    // IsFinished stays false, which is how LevelLost() tells a loss from a win.
    onGame = false;
    Trace::Emit("game_over");
    delayed_.Add(1.0f, [] {
        if (UIManager* ui = UIManager::Instance) {
            ui->HideAll();
            ui->ShowFailed();
        }
    });
    PlaySound(clip::Fail);
    GameAnalytic::AddProgression(LevelProgression(3, LevelName(currentLevelIndex)));
}

void GameManager::NextLevel() {
    // Past the last level the last one is played again.
    currentLevelIndex = currentLevelIndex >= MaxLevelIndex ? MaxLevelIndex : currentLevelIndex + 1;
    // The index has already moved on, so this names the level about to be built, not the one just
    // left.
    GameAnalytic::AddProgression(LevelProgression(1, LevelName(currentLevelIndex)));
    Settings::SetInt(LevelKEY, currentLevelIndex);
    LoadLevel(false);
    Reset();
}

void GameManager::LoadPreviewsLevel() {
    // There is no lower bound here: from level 0 the index becomes -1, which is stored and built.
    // ReadLevelIndex turns it back into 0 at the next start.
    currentLevelIndex -= 1;
    Settings::SetInt(LevelKEY, currentLevelIndex);
    LoadLevel(false);
    Reset();
}

void GameManager::Restart() {
    // The index is unchanged, and the generator is told to use saved data, unlike in the two level
    // steps above.
    LoadLevel(true);
    Reset();
}

// With 10 started, 9 winned gives 0, 10 gives 3 and 20 gives 6, because the quotient is cut to a
// whole number before it is multiplied.
int GameManager::StarValue(int winned, int started) { return started == 0 ? 0 : 3 * (winned / started); }

std::string GameManager::LevelName(int index) { return "Level " + std::to_string(index); }

// [SECTION] frame

void GameManager::Update() {
    // Two loads before one update leave a single entry, timed from the second, as each load
    // overwrites buildStart_.
    if (buildTimed_) {
        buildTimed_ = false;
        levelBuildMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart_).count());
    }
    // Placed before the loading test so the cool-down also runs during a load. The value may pass
    // 1 by up to one frame's time and then stands still.
    if (timeVibrate < 1.0f) timeVibrate += Time::deltaTime;
    if (isLoading) return;
    // An action of the vibration or sequence queue that throws ends this frame's queue work and
    // stays queued; the game goes on.
    try {
        VibrateQueueUpdate();
        FrameQueueUpdate();
        SequenceQueueUpdate();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("GameManager: queued action failed: ") + e.what());
    } catch (...) {
        Debug::LogError("GameManager: queued action failed");
    }
}

void GameManager::VibrateQueueUpdate() {
    if (vibrates.empty()) {
        VibrateTime = 0.0f;
        return;
    }
    VibrateTime += Time::deltaTime;
    // With a delay of 0.02 and frames of 0.016 s, the first frame reaches 0.016 and waits, the
    // second reaches 0.032 and fires. The surplus is dropped, so at most one action runs per
    // frame.
    if (VibrateTime >= vibrateDelay) {
        // Cleared before the action runs, so one that throws is tried again after a full delay.
        VibrateTime = 0.0f;
        RunEntry(vibrates.front());
        // The action may have emptied the queue itself, and erasing from an empty vector is
        // undefined.
        if (!vibrates.empty()) vibrates.erase(vibrates.begin());
    }
}

void GameManager::FrameQueueUpdate() {
    FrameFireFuntionsFireCount = 0;
    while (!FrameFireFuntions.empty()) {
        try {
            RunEntry(FrameFireFuntions.front());
        } catch (...) {
            // A failing action is dropped like any other: removed and counted.
        }
        if (!FrameFireFuntions.empty()) FrameFireFuntions.erase(FrameFireFuntions.begin());
        // With 60 actions waiting, 51 run now and 9 in the next frame. Actions added meanwhile
        // count too, so one that keeps queueing another cannot hold the loop forever.
        if (++FrameFireFuntionsFireCount >= FrameQueueBudget) break;
    }
}

void GameManager::SequenceQueueUpdate() {
    if (SecenceFireFuntions.empty()) return;
    // The list may have shrunk since the last frame; a position past its end runs nothing now and
    // wraps to 0 below.
    if (secuenceCount < static_cast<int>(SecenceFireFuntions.size())) {
        size_t i = static_cast<size_t>(secuenceCount);
        // Entries stay listed after they run, and an empty one is removed when its turn comes.
        // With A, an empty entry and C, the removal at position 1 leaves two entries and the count
        // wraps, so A runs next and then C.
        if (SecenceFireFuntions[i].empty())
            SecenceFireFuntions.erase(SecenceFireFuntions.begin() + static_cast<long>(i));
        else
            RunEntry(SecenceFireFuntions[i]);
    }
    secuenceCount += 1;
    // The size is read again because the entry just run may have added or removed others.
    if (secuenceCount >= static_cast<int>(SecenceFireFuntions.size())) secuenceCount = 0;
}

}  // namespace burrow
