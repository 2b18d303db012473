// The start-up loading screen: a progress bar and percentage (a smoothed, partly scripted value),
// then the game scene loaded in the background, switched to, the loading scene unloaded and the
// screen faded out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class AsyncOperation;
class CanvasGroup;
class Slider;
class Text;

class LoadingHandler : public Component {
public:
    static LoadingHandler* Instance;
    static constexpr int GameSceneIndex = 1;
    static constexpr int LoadingSceneIndex = 0;
    // A root's scene index that no scene unload touches.
    static constexpr int PersistentScene = -1;

    GameObject* canvas = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Slider* progress_Slider = nullptr;
    Text* progress_Text = nullptr;
    float smoothness = 15.0f;  // rate at which Progress follows currentProgress
    float fadeDuration = 2.0f;
    float currentProgress = 1.0f;
    float Progress = 1.0f;
    AsyncOperation* asyncOperation = nullptr;
    // Template folders under resources/ read while the screen waits, one file a frame, so the
    // game scene finds them read (the level's section parts) instead of reading them all at once.
    std::vector<std::string> preloadFolders;

    void setProgress(float prog);
    void Show();
    void Hide();
    // The percentage shown for a progress value: (1 - prog) x 100, whole, then "%".
    static std::string PercentText(float prog);
    // One frame of the smoothing: Progress eases to currentProgress, the bar shows it, and the
    // target moves 0.03 below it.
    void StepProgress(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    enum class Step { WaitBeforeLoad, WaitOneFrame, WaitBeforeActivation, Activating, Done };
    void StepSequence(float dt);
    void OnLoaded(AsyncOperation* op);
    void StepFade(float dt);
    void StepPreload();

    Step step_ = Step::WaitBeforeLoad;
    float stepTime_ = 0.0f;
    float fadeTime_ = -1.0f;  // < 0: not fading
    std::vector<std::string> preloadFiles_;  // still to read, last first
    bool preloadListed_ = false;
};

}  // namespace burrow
