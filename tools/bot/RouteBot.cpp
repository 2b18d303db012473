/*
 * Plays a level by feeding one simulated finger, one step per frame. It waits until the level
 * takes touches, builds the route and presses on its first point, then drags along it no further
 * ahead than the crowd allows, and finally taps during the push. The finger is kept as a world
 * point and turned into pixels at each feed, since the camera moves beneath it. Whether the touch
 * is down is tracked throughout, so that presses and lifts stay paired. When the game returns to
 * its unstarted state, all of this is reset and the wait begins again.
 */
#include "bot/RouteBot.h"

#include <cmath>
#include <memory>

#include "characters/GuyCrowd.h"
#include "engine/app/RunnerHooks.h"
#include "engine/core/Trace.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game_flow/GameManager.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/LoadingHandler.h"
#include "level_elements/PushElevation.h"

namespace burrow {

namespace {
constexpr int kFinger = 0;
}

// The callback shares ownership of the bot, which therefore lives as long as the hook holds it.
void RouteBot::Install(RouteBotOptions options) {
    auto bot = std::make_shared<RouteBot>(options);
    RunnerHooks::autoplayStep = [bot] { bot->Step(); };
}

// Begin and the route builder rely on these conditions: a loaded level with placed parts, and a
// camera to turn world points into pixels.
bool RouteBot::LevelReady() const {
    GameManager* gm = GameManager::Instance;
    LevelGenerator* lg = LevelGenerator::Instance;
    if (!gm || !lg || gm->isLoading || lg->CurrentSectionParts.empty() || !Camera::main()) return false;
    // The loading screen swallows touches until it starts to fade.
    LoadingHandler* loading = LoadingHandler::Instance;
    if (loading && loading->canvasGroup && loading->canvasGroup->blocksRaycasts) return false;
    return true;
}

void RouteBot::Step() {
    GameManager* gm = GameManager::Instance;
    // A new level or a restart puts the game back before its start.
    if (phase_ != Phase::Waiting && gm && !gm->IsGameStarted) Reset();
    switch (phase_) {
        case Phase::Waiting:
            if (!LevelReady()) {
                // The ready frames must be consecutive; one frame that is not ready starts the
                // count again.
                settle_ = 0;
                return;
            }
            // If Begin finds no route the phase stays Waiting and the count stays high enough, so
            // it tries again on the next ready frame.
            if (++settle_ >= options_.settleFrames) Begin();
            break;
        case Phase::Digging: Dig(); break;
        case Phase::Done: Tap(); break;
        case Phase::Idle: Release(); break;
    }
}

// Lifts the finger first, so no touch stays down into the next level. The play count is kept on
// purpose, since idleEvery counts restarts too.
void RouteBot::Reset() {
    if (down_) Release();
    phase_ = Phase::Waiting;
    route_ = {};
    next_ = 0;
    settle_ = 0;
    tapClock_ = 0;
    section_ = -2;
    lifted_ = false;
}

void RouteBot::Begin() {
    route_ = BuildLevelRoute();
    if (route_.points.empty()) return;
    TraceFields f = TraceFields::object();
    f["sections"] = TraceFields::array();
    for (const std::string& n : route_.sectionNames) f["sections"].push_back(n);
    f["without_route"] = TraceFields::array();
    for (const std::string& n : route_.missing) f["without_route"].push_back(n);
    f["points"] = route_.points.size();
    Trace::Emit("bot_route", f);
    finger_ = route_.points.front().position;
    // Point 0 is where the finger goes down, so travel heads for point 1.
    next_ = 1;
    Press(finger_);
    ++plays_;
    // Zero is ruled out before the remainder is taken, which would otherwise divide by zero. With
    // 3, plays 3, 6 and 9 are idle.
    if (options_.idleEvery > 0 && plays_ % options_.idleEvery == 0) {
        // The touch starts play; the finger lifts in the next frame and never comes back.
        Trace::Emit("bot_idle", TraceFields{{"play", plays_}});
        phase_ = Phase::Idle;
        return;
    }
    phase_ = Phase::Digging;
}

void RouteBot::NoteSection() {
    GuyCrowd* crowd = LevelGenerator::Instance ? LevelGenerator::Instance->guyCrowd : nullptr;
    if (!crowd) return;
    int s = route_.SectionAt(crowd->crowdPosition.y);
    // Reports only changes, and nothing while the crowd is still above the first section. The
    // starting value of -2 matches no result of SectionAt, so the first section is always
    // reported.
    if (s == section_ || s < 0) return;
    section_ = s;
    // In the end part the index equals the number of names, so it must not be used to look one up.
    const bool end = s >= static_cast<int>(route_.sectionNames.size());
    Trace::Emit("bot_section", TraceFields{{"index", s}, {"name", end ? route_.endName : route_.sectionNames[static_cast<size_t>(s)]}});
}

void RouteBot::Dig() {
    NoteSection();
    if (PushElevation* push = PushElevation::Instance; push && push->isFirstDetected && !push->isFinished) {
        // The contest started before the route ran out: stop digging and tap.
        if (down_) Release();
        phase_ = Phase::Done;
        return;
    }
    GuyCrowd* crowd = LevelGenerator::Instance ? LevelGenerator::Instance->guyCrowd : nullptr;
    // Larger y is further down. Without a crowd, the limit is measured from the finger itself.
    const float limit = (crowd ? crowd->crowdPosition.y : finger_.y) + options_.lead;
    if (lifted_) {
        // Put the finger down where the lifted stretch ends; off screen, Press leaves it lifted
        // until the camera catches up.
        lifted_ = false;
        // The flag is cleared before this call because Press sets it again when the point is off
        // screen, which brings the next frame back here.
        Press(finger_);
        return;
    }
    // One frame's travel can span several points: with 0.35 to spend and a target 0.1 away, 0.25
    // is left for the next stretch.
    float budget = options_.speed;
    while (budget > 0.0f && next_ < route_.points.size()) {
        const RoutePoint& target = route_.points[next_];
        if (!target.dig) {
            // Travel lifted: the crowd reaches the next stretch some other way.
            if (target.position.y > limit) break;
            Release();
            finger_ = target.position;
            lifted_ = true;
            ++next_;
            // Ends the frame after the lift, so the release and the new press fall in different
            // frames and the jump isn't dug.
            return;
        }
        Vector2 d = target.position - finger_;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        float step = std::min(budget, len);
        // On a point it already occupies, the finger takes the target directly to avoid dividing
        // by zero, and the index still advances.
        Vector2 to = len > 1e-6f ? finger_ + d * (step / len) : target.position;
        // Never further below the crowd than the lead, and never off the screen.
        Vector2 px;
        // The lead holds back only downward moves, so sideways and upward stretches go on even
        // beyond it. After a break the finger stays where it is and tries again next frame.
        if ((to.y > limit && to.y > finger_.y) || !OnScreen(to, px)) break;
        finger_ = to;
        budget -= step;
        if (step >= len) ++next_;
    }
    if (next_ >= route_.points.size()) {
        Release();
        phase_ = Phase::Done;
        return;
    }
    // Sent even if the finger made no progress, because a moving camera changes the pixel under
    // the same world point.
    Move(finger_);
}

void RouteBot::Tap() {
    NoteSection();
    PushElevation* push = PushElevation::Instance;
    if (!push || !push->isFirstDetected || push->isFinished) {
        // Also lifts a tap that was still down when the push finished.
        if (down_) Release();
        return;
    }
    Vector2 centre(Renderer::ScreenWidth() * 0.5f, Renderer::ScreenHeight() * 0.55f);
    // With a period of 5, the finger goes down at counts 0, 5 and 10 and up at 1, 6 and 11. The
    // period must not be 0, and needs to be at least 2 for the finger to lift between taps.
    if (tapClock_ % options_.tapPeriod == 0) {
        Touch::FeedDown(kFinger, centre);
        down_ = true;
    } else if (down_) {
        Touch::FeedUp(kFinger, centre);
        down_ = false;
    }
    ++tapClock_;
}

bool RouteBot::OnScreen(Vector2 world, Vector2& pixels) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vector3 s = cam->WorldToScreenPoint(Vector3(world, 0.0f));
    const float w = static_cast<float>(Renderer::ScreenWidth()), h = static_cast<float>(Renderer::ScreenHeight());
    // The camera's y runs up from the bottom while touches count from the top: at a height of
    // 1000, 200 becomes 800. The 2% margin then accepts 20 to 980. Without a camera, pixels is
    // left untouched.
    pixels = Vector2(s.x, h - s.y);
    return s.z > 0.0f && pixels.x >= 0.0f && pixels.x <= w && pixels.y >= 0.02f * h && pixels.y <= 0.98f * h;
}

void RouteBot::Press(Vector2 world) {
    Vector2 px;
    if (!OnScreen(world, px)) {
        // Off screen the press waits for the camera; the next Dig tries again.
        lifted_ = true;
        return;
    }
    Touch::FeedDown(kFinger, px);
    down_ = true;
}

void RouteBot::Move(Vector2 world) {
    Vector2 px;
    if (!down_ || !OnScreen(world, px)) return;
    Touch::FeedMove(kFinger, px);
}

// Does nothing if the finger is already up, so callers needn't check. It lifts at the current
// pointer position, as the finger's world point may have left the screen by now.
void RouteBot::Release() {
    if (!down_) return;
    Touch::FeedUp(kFinger, Touch::pointerPosition());
    down_ = false;
}

}  // namespace burrow
