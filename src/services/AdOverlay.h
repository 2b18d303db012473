// The simulated advertisement of the window: a full-screen card with a countdown and a close
// button. It answers once, "succeeded" when the countdown ran out, "closed" when closed before.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace burrow {

class Text;
class Button;

class AdOverlay : public Component {
public:
    static AdOverlay* Current;

    Text* titleText = nullptr;
    Text* countdownText = nullptr;
    Button* closeButton = nullptr;
    float duration = 2.5f;  // real seconds until the advertisement counts as watched

    // Filled by QuaysideMax when it shows the overlay.
    std::string kind;
    std::string placement;
    int value = 0;
    std::function<void(const std::string&, const std::string&, int)> onResult;
    float elapsed = 0.0f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

    void Close();

private:
    void Finish(const std::string& status);
    bool answered_ = false;
    int shownSeconds_ = -1;
};

}  // namespace burrow
