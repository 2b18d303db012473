// Sends the level progress queue to the analytics service a few times per second, in real time,
// so records queued while the game is paused still leave.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/LevelProgression.h"

namespace burrow {

class GameAnalytic : public Component {
public:
    std::string customUserId;
    std::string startTheGameEvent = "startTheGame";
    std::string CompletedEvent = "Completed";
    std::string FaildEvent = "Faild";
    std::string PlayeLevelEvent = "finishedLevel";  // reserved, not sent
    float Check_UnSended_Events_rateTime = 0.2f;    // real seconds between sends
    float time = 0.0f;

    static std::vector<LevelProgression> v_LevelsProgressions;

    static void AddProgression(const LevelProgression& record);
    void FireAllEvents();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
