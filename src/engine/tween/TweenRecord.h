// The pooled state of one tween. Internal to the tween module.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Easing.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace burrow {

class GameObject;
class Transform;

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,       // world, Euler angles in from / to
    LocalRotation,  // local, Euler angles in from / to
    QuatRotation,   // world, qFrom / qTo
    Jump,
    FloatValue,
    VectorValue,
    ColorValue,
    Callback,
    Sequence,
};

struct TweenRecord {
    uint32_t slot = 0;
    uint32_t generation = 1;
    TweenKind kind = TweenKind::Callback;

    bool inUse = false;
    bool killed = false;  // waiting for the sweep; handles already inert
    bool started = false;
    bool complete = false;
    bool playing = true;
    bool backwards = false;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool hasFrom = false;
    bool slerp = false;  // Euler rotations taking the shortest way

    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    double elapsed = 0.0;  // seconds played, all loops; children of a sequence start at -1

    Transform* transform = nullptr;
    const void* target = nullptr;
    GameObject* link = nullptr;

    Vector4 from{0.0f};
    Vector4 to{0.0f};
    Quaternion qFrom{1, 0, 0, 0};
    Quaternion qTo{1, 0, 0, 0};
    float jumpPower = 0.0f;
    int numJumps = 1;

    std::function<float()> getFloat;
    std::function<Vector3()> getVector;
    std::function<Color()> getColor;
    std::function<void(float)> setFloat;
    std::function<void(Vector3)> setVector;
    std::function<void(Color)> setColor;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Sequences: children sorted by start; a child knows its sequence and its place in it.
    std::vector<TweenRecord*> children;
    float lastAppendAt = 0.0f;  // where Join puts the next child
    TweenRecord* parent = nullptr;
    float startInParent = 0.0f;

    // One loop's length; a child's whole span in its sequence counts its loops (forever: once).
    float LoopsTotal() const { return duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

}  // namespace burrow
