/*
 * Runs one advertisement card from countdown to a single answer. Update counts real time and Close
 * takes the button press; both end in Finish, while OnDestroy answers for a card torn down
 * earlier. The answered_ flag is shared by these paths, so the callback runs at most once.
 */
#include "services/AdOverlay.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace burrow {

AdOverlay* AdOverlay::Current = nullptr;

void AdOverlay::Awake() { Current = this; }

void AdOverlay::Start() {
    if (titleText) titleText->SetText(kind == "rewarded" ? "Watch to earn your reward" : "Advertisement");
}

void AdOverlay::OnEnable() {
    if (closeButton) closeButton->onClick.Add(this, &AdOverlay::Close);
}

void AdOverlay::OnDisable() {
    if (closeButton) closeButton->onClick.Remove(this, &AdOverlay::Close);
}

void AdOverlay::Update() {
    elapsed += Time::unscaledDeltaTime;
    // Rounds up, so with 2.5 seconds the card starts at 3 and at 0.6 elapsed shows ceil(1.9) = 2.
    int left = static_cast<int>(std::ceil(duration - elapsed));
    if (left < 0) left = 0;
    if (countdownText && left != shownSeconds_) {
        shownSeconds_ = left;
        countdownText->SetText(left > 0 ? std::to_string(left) : "");
    }
    if (elapsed >= duration) Finish("succeeded");
}

void AdOverlay::Close() { Finish(elapsed >= duration ? "succeeded" : "closed"); }

void AdOverlay::Finish(const std::string& status) {
    if (answered_) return;
    answered_ = true;
    Debug::Log("Quayside: " + kind + " " + status);
    // The callback is taken out and Current cleared before it is called, so a callback that
    // requests another advertisement does not find this one still showing.
    auto callback = std::move(onResult);
    onResult = nullptr;
    if (Current == this) Current = nullptr;
    burrow::Destroy(gameObject);
    if (callback) callback(status, placement, value);
}

void AdOverlay::OnDestroy() {
    if (Current == this) Current = nullptr;
    // Torn down without an answer (scene unloaded): the caller still hears back once.
    if (!answered_) {
        answered_ = true;
        if (onResult) onResult("closed", placement, value);
    }
}

void AdOverlay::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("titleText", titleText);
    r("countdownText", countdownText);
    r("closeButton", closeButton);
    r("duration", duration);
}

}  // namespace burrow
