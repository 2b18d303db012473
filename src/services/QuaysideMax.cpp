/*
 * Answers advertisement requests, either at once with headlessAnswer or later through an AdOverlay
 * made from a template. Rewarded and interstitial requests share Show and differ only in the kind
 * passed on. AdOverlay::Current marks a running advertisement, and a request made meanwhile is
 * answered "not_ready".
 */
#include "services/QuaysideMax.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "services/AdOverlay.h"

namespace burrow {

bool QuaysideMax::simulateInWindow = false;
std::string QuaysideMax::headlessAnswer = "succeeded";
std::string QuaysideMax::overlayTemplate = "templates/AdOverlay";

bool QuaysideMax::showing() { return AdOverlay::Current != nullptr; }

void QuaysideMax::ShowRewarded(AdResult onResult, const std::string& placement, int value) {
    Show("rewarded", std::move(onResult), placement, value);
}

void QuaysideMax::ShowInterstitial(AdResult onResult, const std::string& placement, int value) {
    Show("interstitial", std::move(onResult), placement, value);
}

void QuaysideMax::ShowBannerAd() { Debug::Log("Quayside: banner shown"); }

void QuaysideMax::Show(const char* kind, AdResult onResult, const std::string& placement, int value) {
    Debug::Log(std::string("Quayside: ") + kind + " requested \"" + placement + "\" " + std::to_string(value));
    // The overlay needs a current world to live in; without one the request is answered at once
    // even when simulation is on.
    if (simulateInWindow && World::current()) {
        if (AdOverlay::Current) {
            // One advertisement at a time, as on the device.
            Debug::Log(std::string("Quayside: ") + kind + " not_ready");
            if (onResult) onResult("not_ready", placement, value);
            return;
        }
        try {
            GameObject* go = Instantiate(Template::Load(overlayTemplate));
            // The callback is moved only after the component is found, so the fallback below still
            // holds it when the template lacks one or fails to load. After the move the overlay
            // owes the answer, hence the return.
            if (AdOverlay* ad = go->GetComponent<AdOverlay>()) {
                ad->kind = kind;
                ad->placement = placement;
                ad->value = value;
                ad->onResult = std::move(onResult);
                return;
            }
            Destroy(go);
            Debug::LogError("Quayside: " + overlayTemplate + " has no AdOverlay; answering at once");
        } catch (const AssetError& e) {
            Debug::LogError(std::string("Quayside: ") + e.what() + "; answering at once");
        }
    }
    Debug::Log(std::string("Quayside: ") + kind + " " + headlessAnswer);
    if (onResult) onResult(headlessAnswer, placement, value);
}

}  // namespace burrow
