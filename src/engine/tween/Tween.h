// Tween handles. A Tween is a small value (slot + generation) naming a record pooled by the
// TweenManager; copies name the same tween. Once the tween completes (and auto-kills) or is
// killed, every handle to it goes inert: setters do nothing and IsActive() is false, even if the
// record has since been reused for another tween.
//
// Setters return the handle so calls chain:
//     Tweens::Move(t, {0, 2, 0}, 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Easing.h"
#include "engine/math/Types.h"

namespace burrow {

class GameObject;

enum class LoopType { Restart, Yoyo };

// How Rotate reaches Euler angles: Fast takes the shortest way to the final orientation;
// FastBeyond360 interpolates the angles themselves, so {0, 0, 720} spins twice.
enum class RotateMode { Fast, FastBeyond360 };

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; the start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    // True: advances with Time::unscaledDeltaTime, so it runs while the game is paused.
    Tween& SetUpdate(bool unscaledTime);
    // loops < 0 repeats forever. Yoyo plays every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value becomes an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Key for Tweens::Kill(target). Transform tweens use their transform unless told otherwise.
    Tween& SetTarget(const void* target);
    // Kills the tween when `go` is destroyed (transform tweens are linked to their object already).
    Tween& SetLink(GameObject* go);
    // False keeps a completed tween alive, parked at its end, so it can be restarted or rewound.
    Tween& SetAutoKill(bool autoKill);
    // Start value instead of the one found when the tween starts; applied at once.
    Tween& SetFrom(float from);
    Tween& SetFrom(Vector3 from);
    Tween& SetFrom(Color from);
    // Runs after the final value is applied, once per completion.
    Tween& OnComplete(std::function<void()> fn);
    // Runs after every step's value is applied.
    Tween& OnUpdate(std::function<void()> fn);

    // Stops and forgets the tween; with complete, jumps to the end and runs OnComplete first.
    void Kill(bool complete = false);
    void Pause();
    // Resumes in the current direction.
    void Play();
    void PlayForward();
    // Plays back to the start, where it stops (OnComplete does not run).
    void PlayBackwards();
    // Back to the start (delay included) and playing.
    void Restart();
    // Back to the start values, paused.
    void Rewind();
    // Jumps to the end and runs OnComplete (auto-killing if set).
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds played, all loops, delay excluded.
    float Elapsed() const;
    // Seconds of one loop.
    float Duration() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks played as one tween. Tweens put into a sequence stop
// running on their own (their delay becomes a gap before them); build the whole sequence before
// its first step, later additions are refused. Loops, eases, delay and callbacks of the sequence
// itself work as for any tween; its ease defaults to Linear.
class Sequence : public Tween {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(Tween t);
    // At the same time as the last appended or joined tween.
    Sequence& Join(Tween t);
    // At `atTime` seconds from the sequence start.
    Sequence& Insert(float atTime, Tween t);
    Sequence& AppendInterval(float seconds);
    // Shifts everything already there by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    friend class TweenManager;
    friend class Tweens;
    using Tween::Tween;
};

}  // namespace burrow
