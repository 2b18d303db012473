// The tween factories. Every factory starts the tween at once (it first moves in the next
// TweenManager step) and reads its start value when it starts, after any delay. Transform tweens
// are linked to the transform's object: destroying it kills them without running callbacks.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace burrow {

class GameObject;
class Transform;
struct TweenRecord;
enum class TweenKind : uint8_t;

// Where Fade and ColorTo find an alpha or a colour on an object. The engine's tween module knows
// no UI or renderer; those layers add finders at start-up, tried in the order added.
class TweenProperties {
public:
    struct FloatProperty {
        std::function<float()> get;
        std::function<void(float)> set;
    };
    struct ColorProperty {
        std::function<Color()> get;
        std::function<void(Color)> set;
    };
    using AlphaFinder = std::function<bool(GameObject* go, FloatProperty& out)>;
    using ColorFinder = std::function<bool(GameObject* go, ColorProperty& out)>;

    static void AddAlphaFinder(AlphaFinder finder);
    static void AddColorFinder(ColorFinder finder);
    static bool FindAlpha(GameObject* go, FloatProperty& out);
    static bool FindColor(GameObject* go, ColorProperty& out);
    static void ClearFinders();
};

class Tweens {
public:
    // Ease of new tweens (sequences start Linear).
    static Ease defaultEase;

    // World position.
    static Tween Move(Transform* t, Vector3 to, float duration);
    static Tween MoveLocal(Transform* t, Vector3 to, float duration);
    // Local scale.
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween Scale(Transform* t, float to, float duration);
    // World position in `numJumps` parabolic hops of `jumpPower` height, ending exactly at `to`.
    static Tween Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration);
    // World / local rotation to Euler degrees. Relative rotations always interpolate the angles.
    static Tween Rotate(Transform* t, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform* t, Vector3 eulerTo, float duration, RotateMode mode = RotateMode::Fast);
    // Shortest-arc world rotation. Relative: `to` is applied after the start rotation.
    static Tween RotateQuaternion(Transform* t, Quaternion to, float duration);

    // A value handed to `setter` every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
    static Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter);
    // Any property: `getter` gives the start value when the tween starts.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    // Alpha / colour of whatever a TweenProperties finder finds on `go`, linked to `go`. Without
    // one the handle is inert and a warning names the object.
    static Tween Fade(GameObject* go, float toAlpha, float duration);
    static Tween ColorTo(GameObject* go, Color to, float duration);

    // Calls `fn` after `delay` seconds (real seconds when unscaled).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);
    static Sequence CreateSequence();

    // Kills the tweens whose target is `target`; returns how many.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    // Live tweens, sequences counting once.
    static int ActiveCount();

private:
    static TweenRecord* TransformTween(TweenKind kind, Transform* t, Vector4 to, float duration, const char* what);
};

}  // namespace burrow
