/*
 * Drives the start-up screen as a sequence of steps advanced once a frame from Update. While the
 * first wait runs, one template file is read per frame; then the game scene loads with its
 * activation held back, is let in after a further second, and OnLoaded unloads the loading scene
 * and starts the fade. Progress values run backwards, with 1 meaning nothing done and 0 finished.
 * StepProgress eases the shown value while StepSequence overwrites it at set moments, so the bar
 * is not a measure of real loading.
 */
#include "game_flow/LoadingHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/math/Easing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace burrow {

LoadingHandler* LoadingHandler::Instance = nullptr;

void LoadingHandler::Awake() { Instance = this; }

// The operation may still be running, and its event must not call a destroyed handler.
void LoadingHandler::OnDestroy() {
    if (asyncOperation) asyncOperation->completed.Remove(this, &LoadingHandler::OnLoaded);
    if (Instance == this) Instance = nullptr;
}

void LoadingHandler::Start() {
    // The screen outlives its own scene: it fades out over the game scene.
    transform->root()->gameObject()->scene = PersistentScene;
    // Progress itself still starts at 1, so the first frames ease down from there.
    setProgress(0.0f);
    step_ = Step::WaitBeforeLoad;
    stepTime_ = 0.0f;
}

// The value counts down, so 0.25 left reads as "75%".
std::string LoadingHandler::PercentText(float prog) {
    char buf[32];
    Text::FormatNumber((1.0f - prog) * 100.0f, 0, buf, sizeof buf);
    return std::string(buf) + "%";
}

// Sets the target and the text but not Progress, which only StepProgress and StepSequence move.
void LoadingHandler::setProgress(float prog) {
    currentProgress = prog;
    if (progress_Text) progress_Text->SetText(PercentText(prog));
}

void LoadingHandler::Show() {
    setProgress(0.0f);
    if (canvas) canvas->SetActive(true);
}

// Only starts the fade: a fadeTime_ of 0 or more is what makes StepFade run on the following
// updates.
void LoadingHandler::Hide() {
    fadeTime_ = 0.0f;
    // The start screen shows through the fade, so a touch must reach it.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

// At 60 frames a second and smoothness 15 the blend is 0.25. From Progress 1 and target 0 the
// first frame gives 0.75 and a new target of 0.72, shown as 28%; after that it creeps down by
// about 0.0075 a frame. The clamp stops the target at 0.
void LoadingHandler::StepProgress(float dt) {
    Progress = Mathf::Lerp(Progress, currentProgress, dt * smoothness);
    if (progress_Slider) progress_Slider->SetValueWithoutNotify(Progress);
    setProgress(Mathf::Clamp01(Progress - 0.03f));
}

void LoadingHandler::StepPreload() {
    if (!preloadListed_) {
        preloadListed_ = true;
        for (const std::string& folder : preloadFolders)
            for (const std::string& file : Assets::List("resources/" + folder)) preloadFiles_.push_back(file);
        // Reversed so that taking from the back, which shifts no elements, still reads the files
        // in listed order.
        std::reverse(preloadFiles_.begin(), preloadFiles_.end());
    }
    if (preloadFiles_.empty()) return;
    const std::string file = std::move(preloadFiles_.back());
    // Removed before loading, so a file that throws is not tried again on the next frame.
    preloadFiles_.pop_back();
    try {
        Template::Load(file);
    } catch (const AssetError&) {
        // Left for the level that needs it to report, as it would unread.
    }
}

// Preloading stops when the first wait ends, even with files left over. The smoothing runs before
// the sequence, so a Progress value set by a step is first shown on the next frame.
void LoadingHandler::Update() {
    if (step_ == Step::WaitBeforeLoad) StepPreload();
    StepProgress(Time::deltaTime);
    StepSequence(Time::deltaTime);
    StepFade(Time::deltaTime);
}

void LoadingHandler::StepSequence(float dt) {
    switch (step_) {
        case Step::WaitBeforeLoad:
            stepTime_ += dt;
            if (stepTime_ + 1e-4f < 2.0f) return;  // tolerance: 120 frames of 1/60 s are 2 s
            if (!SceneManager::Instance()) {
                Debug::LogError("LoadingHandler: no scene manager; the game scene cannot load");
                step_ = Step::Done;
                return;
            }
            // A game scene that cannot be read is refused outright (the error reaches the
            // application, which says it and stops), rather than a loading screen forever.
            asyncOperation = SceneManager::Instance()->LoadSceneAsync(GameSceneIndex, true);
            // Holds the loaded scene back until WaitBeforeActivation allows it in.
            asyncOperation->allowSceneActivation = false;
            asyncOperation->completed.Add(this, &LoadingHandler::OnLoaded);
            step_ = Step::WaitOneFrame;
            return;
        case Step::WaitOneFrame:
            // Only Progress jumps; the next frame eases it from 0.7 towards the target left by the
            // frame before.
            Progress = 0.7f;
            stepTime_ = 0.0f;
            step_ = Step::WaitBeforeActivation;
            return;
        case Step::WaitBeforeActivation:
            stepTime_ += dt;
            if (stepTime_ + 1e-4f < 1.0f) return;
            Progress = 0.4f;
            if (asyncOperation) asyncOperation->allowSceneActivation = true;
            step_ = Step::Activating;
            return;
        // Nothing to time here: OnLoaded moves the sequence on to Done when the operation
        // completes.
        case Step::Activating:
        case Step::Done:
            return;
    }
}

void LoadingHandler::OnLoaded(AsyncOperation* op) {
    op->completed.Remove(this, &LoadingHandler::OnLoaded);
    // Cleared so that OnDestroy does not touch an operation that has finished.
    asyncOperation = nullptr;
    step_ = Step::Done;
    // This screen stays, because Start moved its root to PersistentScene.
    if (SceneManager::Instance()) SceneManager::Instance()->UnloadSceneAsync(LoadingSceneIndex);
    Hide();
}

void LoadingHandler::StepFade(float dt) {
    if (fadeTime_ < 0.0f) return;
    fadeTime_ += dt;
    // A duration of zero or less ends the fade at once instead of dividing by it. With 2 seconds,
    // one second in gives t = 0.5 and an alpha of about 0.5.
    float t = fadeDuration > 0.0f ? Mathf::Clamp01(fadeTime_ / fadeDuration) : 1.0f;
    if (canvasGroup) canvasGroup->alpha = 1.0f - Evaluate(Ease::InOutSine, t);
    if (t < 1.0f) return;
    // Back to the idle mark, and disabling the component ends its updates now that the screen is
    // gone.
    fadeTime_ = -1.0f;
    if (canvas) canvas->SetActive(false);
    SetEnabled(false);
}

void LoadingHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("canvas", canvas);
    r("canvasGroup", canvasGroup);
    r("progress_Slider", progress_Slider);
    r("progress_Text", progress_Text);
    r("smoothness", smoothness);
    r("fadeDuration", fadeDuration);
    r("preloadFolders", preloadFolders);
}

}  // namespace burrow
