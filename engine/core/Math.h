#pragma once
// Scalar, vector and rotation maths with the rules the game's formulas were tuned on.
// Axes: x right, y up, z forward (the road runs along +z). Angles at this API are in
// degrees; Euler angles are applied Z, then X, then Y and read back in [0, 360).
// Pure functions, safe from any thread.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, as the familiar engine's Epsilon (used by Approximately).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Written as `a < b ? a : b` on purpose: with a NaN argument the result is the second one.
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }
inline float Abs(float v) { return std::fabs(v); }
inline int Abs(int v) { return v < 0 ? -v : v; }
// Sign(0) is +1.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
// Clamped to [0, 1]; 0 when a == b (no division by zero).
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
bool Approximately(float a, float b);
// Wraps t into [0, length].
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target; currentVelocity is carried between calls.
// A non-positive deltaTime returns current unchanged.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed = Infinity, float deltaTime = 0.02f);

// Half to even (2.5 -> 2, 3.5 -> 4). Conversions to int saturate at the int range and
// give 0 for NaN, so an out-of-range value can never be undefined behaviour.
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
inline bool IsFinite(float v) { return std::isfinite(v); }

} // namespace Mathf

namespace Vec {

template <glm::length_t L>
float SqrMagnitude(const glm::vec<L, float>& v) { return glm::dot(v, v); }
template <glm::length_t L>
float Magnitude(const glm::vec<L, float>& v) { return std::sqrt(glm::dot(v, v)); }
template <glm::length_t L>
float Distance(const glm::vec<L, float>& a, const glm::vec<L, float>& b) { return Magnitude(a - b); }
template <glm::length_t L>
float Dot(const glm::vec<L, float>& a, const glm::vec<L, float>& b) { return glm::dot(a, b); }
// Zero when the length is at most 1e-5.
template <glm::length_t L>
glm::vec<L, float> Normalized(const glm::vec<L, float>& v) {
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : glm::vec<L, float>(0.0f);
}
template <glm::length_t L>
glm::vec<L, float> ClampMagnitude(const glm::vec<L, float>& v, float maxLength) {
    if (SqrMagnitude(v) > maxLength * maxLength) return Normalized(v) * maxLength;
    return v;
}
template <glm::length_t L>
glm::vec<L, float> MoveTowards(const glm::vec<L, float>& current, const glm::vec<L, float>& target,
                               float maxDistanceDelta) {
    glm::vec<L, float> to = target - current;
    float sq = SqrMagnitude(to);
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sq) * maxDistanceDelta;
}
template <glm::length_t L>
glm::vec<L, float> LerpUnclamped(const glm::vec<L, float>& a, const glm::vec<L, float>& b, float t) {
    return a + (b - a) * t;
}
template <glm::length_t L>
glm::vec<L, float> Lerp(const glm::vec<L, float>& a, const glm::vec<L, float>& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Project(const Vector3& v, const Vector3& onNormal);  // zero for a zero normal
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
// Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
float Angle(const Vector2& from, const Vector2& to);
// Angle signed by the side of `axis` that from x to falls on: turning from forward
// towards +x about up is positive.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Turns the direction of a toward b by the share t (0..1) of the angle between them and
// moves the length linearly; a at t = 0, b at t = 1. A zero vector goes in a line.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);

inline const Vector3 zero{0.0f, 0.0f, 0.0f};
inline const Vector3 one{1.0f, 1.0f, 1.0f};
inline const Vector3 forward{0.0f, 0.0f, 1.0f};
inline const Vector3 back{0.0f, 0.0f, -1.0f};
inline const Vector3 up{0.0f, 1.0f, 0.0f};
inline const Vector3 down{0.0f, -1.0f, 0.0f};
inline const Vector3 right{1.0f, 0.0f, 0.0f};
inline const Vector3 left{-1.0f, 0.0f, 0.0f};

} // namespace Vec

namespace Quat {

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
// Degrees, applied about Z, then X, then Y (q = qy * qx * qz).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Degrees, each in [0, 360). At the poles (x = +-90) z reads back as 0.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);  // identity for a zero axis
// Rotation whose +z looks along forward with +y as close to up as it can be; identity
// for a zero forward. When forward is parallel to up the shortest turn from +z is used.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec::up);
float Dot(const Quaternion& a, const Quaternion& b);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees, 0..180
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Normalize(const Quaternion& q);  // identity for a zero quaternion
Quaternion Inverse(const Quaternion& q);
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

} // namespace Quat

} // namespace engine
