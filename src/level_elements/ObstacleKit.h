// Shared steps of the level elements: requesting a sound, paying coins from a point of the course,
// replaying an optional effect, finding a character behind a contact's collider, and the timed
// count of guys in a box that the count wall, the push block and the bonus doors run.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "feedback/SoundClip.h"

namespace burrow {

class GuyController;
class ParticleSystem;
class TextLabel;

class ObstacleKit {
public:
    // Coins paid by a wall, push block or cube when it gives way.
    static constexpr int RewardCoins = 50;

    // Through the sound dispatcher; nothing without one.
    static void Sound(clip c);
    // Awards `amount` coins flying from `worldPosition` as the main camera sees it; the wallet's
    // multiplier applies.
    static void AwardCoins(Vector3 worldPosition, int amount);
    // Effects and labels are optional on every element.
    static void Play(ParticleSystem* effect);
    // Stops, then plays from the start.
    static void Replay(ParticleSystem* effect);
    static void SetText(TextLabel* label, const std::string& text);
    // Colliders inside the rotated box a transform describes (its world x/y, lossy x/y scale and z
    // angle), into the caller's buffer; the count found.
    static int OverlapTransformBox(const Transform* box, uint32_t mask, Collider2D** buffer, int length);
    // The guy a query found, or null for a collider without one.
    static GuyController* GuyOf(const Collider2D* collider);

    // The count of a wall, push block or bonus door, once its `detectTime` reaches `detectRate`:
    // the timer restarts, its box (`detectorTransform`, else its own transform) is searched on
    // `detectMask` into `collider2DBuffer`, `isDetected`, `_EnterdCrowdCount` and `CrowdCount` start
    // over, `startOver` clears the element's own per-query state, every collider found goes to
    // `onGuyEntered` in query order, and `setCount` refreshes the label.
    template <class Element, class StartOver>
    static void DetectGuys(Element& e, StartOver&& startOver) {
        e.detectTime += Time::deltaTime;
        if (e.detectTime < e.detectRate) return;
        e.detectTime = 0.0f;
        const Transform* box = e.detectorTransform ? e.detectorTransform : e.transform;
        const int n =
            OverlapTransformBox(box, e.detectMask, e.collider2DBuffer.data(), static_cast<int>(e.collider2DBuffer.size()));
        e.isDetected = n > 0;
        e._EnterdCrowdCount = 0;
        e.CrowdCount = 0;
        startOver();
        for (int i = 0; i < n; ++i) e.onGuyEntered(GuyOf(e.collider2DBuffer[static_cast<size_t>(i)]));
        e.setCount();
    }
    template <class Element>
    static void DetectGuys(Element& e) {
        DetectGuys(e, [] {});
    }
    // One guy of a count query: `entered` counts every guy, `counted` the standing ones, and the
    // moving ones too when `movingCounts`. Whether this guy counted toward the goal.
    static bool CountGuy(const GuyController* guy, int& entered, int& counted, bool movingCounts);
    // The label of a count: min(entered, goal), "/" and the goal.
    static void SetCountText(TextLabel* label, int entered, int goal);

    // The component on the collider's object, else on the object of the body it moves with.
    template <class T>
    static T* Find(const Collider2D* collider) {
        if (!collider || !collider->gameObject) return nullptr;
        if (T* found = collider->gameObject->GetComponent<T>()) return found;
        if (Rigidbody2D* body = collider->attachedRigidbody())
            if (body->gameObject != collider->gameObject) return body->gameObject->GetComponent<T>();
        return nullptr;
    }
};

}  // namespace burrow
