// Small shared steps of the level elements: requesting a sound, paying coins from a point of the
// course, replaying an optional effect, and finding a character behind a contact's collider.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "feedback/SoundClip.h"

namespace burrow {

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
