// The publisher's advertisements. Results arrive on the main thread with the request's placement
// and value; only the status "succeeded" grants a reward. Without a window every request is
// answered at once ("succeeded" unless the runner's --ads says otherwise); in the window a short
// simulated advertisement is shown that the player may close early (status "closed").
#pragma once

#include <functional>
#include <string>

namespace burrow {

class QuaysideMax {
public:
    using AdResult = std::function<void(const std::string& status, const std::string& placement, int value)>;

    static void ShowRewarded(AdResult onResult, const std::string& placement, int value);
    static void ShowInterstitial(AdResult onResult, const std::string& placement, int value);
    static void ShowBannerAd();

    // How a request is answered without the simulated advertisement (the runner's --ads).
    static std::string headlessAnswer;
    // Set by the desktop game: show the simulated advertisement instead of answering at once.
    static bool simulateInWindow;
    // Template of the simulated advertisement.
    static std::string overlayTemplate;
    // Whether a simulated advertisement is on screen.
    static bool showing();

private:
    static void Show(const char* kind, AdResult onResult, const std::string& placement, int value);
};

}  // namespace burrow
