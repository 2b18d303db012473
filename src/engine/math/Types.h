// The engine's vector, rotation and colour types: glm underneath, the names the game reads.
// Rotations are unit quaternions; angles in the public API are degrees, as authored data has them.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace burrow {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Epsilon = 1.17549435e-38f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float Repeat(float t, float length) { return Clamp(t - glm::floor(t / length) * length, 0.0f, length); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (glm::abs(target - cur) <= maxDelta) return target;
    return cur + glm::sign(target - cur) * maxDelta;
}
}  // namespace Mathf

inline Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Color Lerp(Color a, Color b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

// Rotation from Euler angles in degrees, applied z, then x, then y (the authored convention).
inline Quaternion Euler(Vector3 degrees) {
    Vector3 r = degrees * Mathf::Deg2Rad;
    return glm::angleAxis(r.y, Vector3(0, 1, 0)) * glm::angleAxis(r.x, Vector3(1, 0, 0)) *
           glm::angleAxis(r.z, Vector3(0, 0, 1));
}

}  // namespace burrow
