/*
 * Lets a crowd push a wall to its destination. Each frame of play detects the guys, compares their
 * count with BlockCount and moves the wall at a speed that eases in and out. On arrival IsReached
 * ends these updates and the wall's tween plays; its completion opens the way, pays the coins and
 * releases the guys.
 */
#include "level_elements/BlockPush.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "field/Player.h"
#include "game_flow/GameManager.h"
#include "level_elements/Hole.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

BlockPush::BlockPush() {
    GuyControllers.reserve(BufferSize);
    EnteredGuyControllers.reserve(BufferSize);
}

void BlockPush::Start() {
    _playerInstance = Player::Instance;
    setCount();
}

void BlockPush::OnEnable() {
    if (!WallTweenAnimation) return;
    // Remembers the tween actually subscribed to, so OnDisable() removes the handler from that one
    // even if WallTweenAnimation has changed since.
    subscribed_ = WallTweenAnimation;
    subscribed_->onComplete.Add(this, &BlockPush::OnBlockStucked);
}

void BlockPush::OnDisable() {
    if (subscribed_) subscribed_->onComplete.Remove(this, &BlockPush::OnBlockStucked);
    subscribed_ = nullptr;
}

void BlockPush::setCount() { ObstacleKit::SetCountText(countText, _EnterdCrowdCount, BlockCount); }

void BlockPush::Update() {
    if (IsReached || !GameManager::Instance || !GameManager::Instance->onGame) return;
    // Detection comes first because the next step reads CrowdCount, and the movement then reads
    // IsPushing; another order would act on the last frame's crowd.
    DetectUpdate();
    BlockUpdate();
    MoveUpdate();
}

void BlockPush::BlockUpdate() { IsPushing = CrowdCount >= BlockCount; }

void BlockPush::ReleasePushers(std::vector<Ref<GuyController>>& list) {
    for (const Ref<GuyController>& guy : list)
        if (guy) guy->isPushing = false;
    list.clear();
}

void BlockPush::DetectUpdate() {
    ObstacleKit::DetectGuys(*this, [this] { ReleasePushers(GuyControllers); });
}

void BlockPush::onGuyEntered(GuyController* guy) {
    if (!guy) return;
    GuyControllers.push_back(guy);
    bool pushedBefore =
        std::find(EnteredGuyControllers.begin(), EnteredGuyControllers.end(), guy) != EnteredGuyControllers.end();
    // A guy merely running past is not a pusher, unless a crowd has already piled up behind it
    // (this guy included).
    bool movingCounts = pushedBefore || _EnterdCrowdCount + 1 >= MovingNewcomerFrom;
    // A guy that is not counted stays in GuyControllers but gets no pushing flag and is not
    // remembered as an earlier pusher.
    if (!ObstacleKit::CountGuy(guy, _EnterdCrowdCount, CrowdCount, movingCounts)) return;
    guy->isPushing = true;
    if (!pushedBefore) EnteredGuyControllers.push_back(guy);
}

void BlockPush::MoveUpdate() {
    if (!WallTransform || !DistinationTransform) return;
    const float dt = Time::deltaTime;
    float goal = IsPushing ? PushingForce : 0.0f;
    // Closes a share of the gap to the goal each frame. With dt 0.02 and a PushingForce of 10, the
    // speed goes from 0 to 1, then 1.9. The clamp stops a long frame from overshooting, and when
    // the crowd thins the wall slows down instead of halting.
    deltaPushing += (goal - deltaPushing) * Mathf::Clamp01(dt * 5.0f);

    Vector3 p = WallTransform->position();
    Vector3 target(p.x, DistinationTransform->position().y, p.z);
    Vector3 to = target - p;
    float distance = glm::length(to);
    float step = dt * deltaPushing;
    // A step that would pass the target lands on it, and the zero test avoids dividing by a zero
    // distance.
    Vector3 next = (distance <= step || distance <= 0.0f) ? target : p + to / distance * step;
    WallTransform->SetPosition(next);
    // Closer than 0.2 counts as arrived, and the wall then snaps the rest of the way.
    if (glm::length(target - next) >= 0.2f) return;

    IsReached = true;
    WallTransform->SetPosition(target);
    if (WallTweenAnimation) WallTweenAnimation->DOPlayForward();
    ObstacleKit::Sound(clip::PutingWall);
    if (hole) hole->SetEnabled(false);
}

void BlockPush::OnBlockStucked() {
    if (wallCollider) wallCollider->SetEnabled(false);
    ObstacleKit::Sound(clip::KeyCollected);
    ObstacleKit::AwardCoins(WallTransform ? WallTransform->position() : transform->position(), ObstacleKit::RewardCoins);
    // Detection has stopped by now, so guys still flagged as pushing are freed here. The second
    // list also reaches earlier pushers who are no longer in the first.
    ReleasePushers(GuyControllers);
    ReleasePushers(EnteredGuyControllers);
}

void BlockPush::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("BlockCount", BlockCount, Range::NonNegative());
    r("PushingForce", PushingForce, Range::NonNegative());
    r("detectMask", detectMask);
    r("WallTweenAnimation", WallTweenAnimation);
    r("detectorTransform", detectorTransform);
    r("WallTransform", WallTransform);
    r("DistinationTransform", DistinationTransform);
    r("countText", countText);
    r("wallCollider", wallCollider);
    r("hole", hole);
    r("detectRate", detectRate, Range::NonNegative());
}

}  // namespace burrow
