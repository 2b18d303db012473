// The route bot: plays the built level as a skilled player would. It presses once the start screen
// takes touches, digs the level's route a little ahead of the crowd's lead, lifts at the route's end
// and taps steadily while the boss push is on. One finger, fed like the desktop's mouse.
#pragma once

#include <string>

#include "bot/LevelRoute.h"

namespace burrow {

struct RouteBotOptions {
    float lead = 5.0f;        // how far below the crowd's lead the finger may dig (world units)
    float speed = 0.35f;      // finger travel per frame (world units)
    int settleFrames = 15;    // frames the start screen is left before the first touch
    int tapPeriod = 5;        // frames between taps during the push
    int idleEvery = 0;        // every this many plays (restarts count) the bot only starts play
                              // and then idles, so the level is lost; 0 never
};

class RouteBot {
public:
    explicit RouteBot(RouteBotOptions options = {}) : options_(options) {}
    // One frame, before the frame runs.
    void Step();

    // Installs a bot as the runner's autoplay step.
    static void Install(RouteBotOptions options = {});

private:
    enum class Phase { Waiting, Digging, Done, Idle };
    bool LevelReady() const;
    void Begin();
    void Dig();
    void Tap();
    void Reset();
    void Press(Vector2 world);
    void Move(Vector2 world);
    void Release();
    bool OnScreen(Vector2 world, Vector2& pixels) const;
    void NoteSection();

    RouteBotOptions options_;
    Phase phase_ = Phase::Waiting;
    LevelRoute route_;
    size_t next_ = 0;        // the route point the finger heads for
    Vector2 finger_{0, 0};   // world point under the finger
    bool down_ = false;
    bool lifted_ = false;    // travelling to a "Lift" point
    int settle_ = 0;
    int tapClock_ = 0;
    int section_ = -2;       // the last section reported to the trace
    int plays_ = 0;          // levels begun, restarts included
};

}  // namespace burrow
