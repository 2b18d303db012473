// A float curve over time made of keys joined by cubic Hermite segments, as authored for shakes,
// squash and fades. Outside the key range it holds the first / last key's value.
#pragma once

#include <initializer_list>
#include <vector>

namespace burrow {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key, value per second
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys may come in any order; they are sorted by time (stable, so equal times keep their order).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Inserts in time order and returns the key's index; a key already at that time makes it
    // refuse and return -1.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);

    // Segment i runs from key i to key i+1 using key i's outTangent and key i+1's inTangent.
    // An infinite tangent on either side makes the segment a step holding key i's value.
    // No keys: 0. Allocates nothing.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return int(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace burrow
