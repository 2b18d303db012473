/*
 * Starts the analytics services, reports the game start, then drains a static queue of level
 * records at a fixed real-time interval. Awake must run before Start, because it may activate app
 * events and Start already logs one. The queue belongs to the class, so records can be added
 * without an instance at hand.
 */
#include "services/GameAnalytic.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "services/AnalyticsService.h"
#include "services/QuaysideSettings.h"

namespace burrow {

std::vector<LevelProgression> GameAnalytic::v_LevelsProgressions;

void GameAnalytic::AddProgression(const LevelProgression& record) { v_LevelsProgressions.push_back(record); }

void GameAnalytic::Awake() {
    AnalyticsService::Initialize(customUserId);
    QuaysideSettings settings;
    try {
        // When Load throws, settings keeps its defaults, where useSocialSdk is false, so app
        // events are not activated here.
        settings = QuaysideSettings::Load();
    } catch (const AssetError& e) {
        // Without the build's configuration the services run on their defaults.
        Debug::LogError(std::string("analytics: ") + e.what());
    }
    if (settings.useSocialSdk) AnalyticsService::InitializeSocial([] { AnalyticsService::ActivateAppEvents(); });
}

void GameAnalytic::Start() {
    AnalyticsService::SendProgression(1, startTheGameEvent);
    AnalyticsService::LogAppEvent(startTheGameEvent);
}

void GameAnalytic::Update() {
    time += Time::unscaledDeltaTime;
    // With frames of 0.15 seconds the second one reaches 0.3 and sends; the surplus over 0.2 is
    // discarded by the reset.
    if (time > Check_UnSended_Events_rateTime) {
        FireAllEvents();
        time = 0.0f;
    }
}

void GameAnalytic::FireAllEvents() {
    for (const LevelProgression& p : v_LevelsProgressions) {
        AnalyticsService::SendProgression(p.state, p.v_LevelName);
        // State 1 sends a progression event alone.
        if (p.state == 2) AnalyticsService::LogAppEvent(CompletedEvent, p.getDictionaty());
        if (p.state == 3) AnalyticsService::LogAppEvent(FaildEvent, p.getDictionaty());
    }
    v_LevelsProgressions.clear();
}

void GameAnalytic::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("customUserId", customUserId);
    r("startTheGameEvent", startTheGameEvent);
    r("CompletedEvent", CompletedEvent);
    r("FaildEvent", FaildEvent);
    r("PlayeLevelEvent", PlayeLevelEvent);
    r("Check_UnSended_Events_rateTime", Check_UnSended_Events_rateTime);
}

}  // namespace burrow
