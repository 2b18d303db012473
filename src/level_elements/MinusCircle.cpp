/*
 * Removes guys that enter a circle until its count is used up, then plays a shrink and hides the
 * graphics. Update runs two timers in order: DetectUpdate adds guys to DetectedGuys, and
 * DestroyUpdate later empties that list against Count. DestroyCount stays as authored, while Count
 * is what remains and what the label shows. Once isActivated is false, both timers stand still.
 */
#include "level_elements/MinusCircle.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/TweenAnimation.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

// Room for 64 waiting guys up front keeps detection from allocating during play until more than
// that are waiting.
MinusCircle::MinusCircle() { DetectedGuys.reserve(64); }

// Uses the authored DestroyCount, so the result does not fall as guys are removed: a difThreshold
// of 2 with 5 guys gives 10.
float MinusCircle::getActualDifThreshold() { return difThreshold * static_cast<float>(DestroyCount); }

void MinusCircle::SetCount(int _count) {
    Count = _count;
    std::string text = "-";
    text += std::to_string(Count);
    ObstacleKit::SetText(mul_Count_Text, text);
}

void MinusCircle::Start() {
    SetCount(DestroyCount);
    isActivated = true;
    // The shrink's end is hooked when the circle empties, in play; the room is made now.
    if (DeactivateTweenAnimation) DeactivateTweenAnimation->onComplete.Reserve(1);
}

void MinusCircle::Update() {
    if (!isActivated) return;
    DetectUpdate();
    DestroyUpdate();
}

void MinusCircle::DetectUpdate() {
    detectTime += Time::deltaTime;
    if (detectTime < DetectRate) return;
    detectTime = 0.0f;
    Vector3 p = detectPivot ? detectPivot->position() : transform->position();
    // One check reports at most BufferSize colliders; guys beyond that can be picked up by a later
    // check.
    int n = Physics2D::OverlapCircle(Vector2(p.x, p.y), DetectCircle, DetectMask, colliderBuffer.data(), BufferSize);
    isDetected = n > 0;
    for (int i = 0; i < n; ++i) OnEntitieDetected(colliderBuffer[static_cast<size_t>(i)]);
}

void MinusCircle::OnEntitieDetected(Collider2D* entitieCollider) {
    GuyController* guy = ObstacleKit::Find<GuyController>(entitieCollider);
    if (!guy || guy->isDeath) return;
    // A guy who stays inside is found again by later checks, and a second entry would put him in
    // the list twice.
    if (std::find(DetectedGuys.begin(), DetectedGuys.end(), guy) != DetectedGuys.end()) return;
    DetectedGuys.push_back(guy);
}

void MinusCircle::DestroyUpdate() {
    if (DetectedGuys.empty()) {
        // Held at zero while nobody waits, so the first guy detected gets a full DestroyingRate
        // rather than the rest of an old interval.
        destroyTime = 0.0f;
        return;
    }
    destroyTime += Time::deltaTime;
    if (destroyTime < DestroyingRate) return;
    destroyTime = 0.0f;

    // A guy, once detected, is removed at the next tick wherever it has gone. Guys the ring
    // removed, or that died elsewhere, leave the list: the pool hands the same instances out
    // again as new guys, which this ring never touched.
    int removed = 0;
    // Entries the walk passes are all dropped, so keep starts at 0 and counts only those beyond
    // it. With 8 live guys and Count 5, the first 5 are destroyed, entries 5 to 7 move to 0 to 2,
    // and the size becomes 3.
    size_t keep = 0;
    size_t i = 0;
    for (; i < DetectedGuys.size() && Count > 0; ++i) {
        GuyController* guy = DetectedGuys[i].get();
        // A guy already gone or dead leaves the list without using up any of Count.
        if (!guy || guy->isDeath) continue;
        --Count;
        ++removed;
        guy->DoDestroy(false, 0);
        ObstacleKit::Play(destroyEffect);
    }
    // Entries the walk did not reach stay, in order.
    for (; i < DetectedGuys.size(); ++i) DetectedGuys[keep++] = DetectedGuys[i];
    DetectedGuys.resize(keep);

    if (removed > 0) ObstacleKit::Sound(clip::GuysRemoved);
    SetCount(Count);
    // With a DestroyCount of 0 the walk removes nobody, and the first tick after a detection
    // closes the ring here.
    if (Count <= 0) Deactivate();
}

void MinusCircle::Deactivate() {
    if (!isActivated) return;
    isActivated = false;
    if (DeactivateTweenAnimation) {
        DeactivateTweenAnimation->DOPlayForward();
        DeactivateTweenAnimation->onComplete.Add(this, &MinusCircle::OnShrunk);
    } else {
        OnShrunk();
    }
    ObstacleKit::Play(disableEffect);
}

void MinusCircle::OnShrunk() {
    // Emptied so that another completion of the same tween does not call back here.
    if (DeactivateTweenAnimation) DeactivateTweenAnimation->onComplete.Clear();
    // Hides the graphics object alone; this component's own object is not switched off here unless
    // gfx belongs to it.
    if (gfx) gfx->gameObject()->SetActive(false);
}

void MinusCircle::Reflect(Reflector& r) {
    Obstacle::Reflect(r);
    r("DetectMask", DetectMask);
    r("DestroyCount", DestroyCount, Range::NonNegative());
    r("DetectCircle", DetectCircle);
    r("DetectRate", DetectRate, Range::NonNegative());
    r("DestroyingRate", DestroyingRate, Range::NonNegative());
    r("detectPivot", detectPivot);
    r("gfx", gfx);
    r("destroyEffect", destroyEffect);
    r("disableEffect", disableEffect);
    r("mul_Count_Text", mul_Count_Text);
    r("DeactivateTweenAnimation", DeactivateTweenAnimation);
}

}  // namespace burrow
