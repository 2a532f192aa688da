/*
 * Computes scalar, vector and rotation results from small shared steps: Repeat does the wrapping
 * for PingPong and DeltaAngle, and RoundHalfEven and SaturateToInt serve the integer conversions.
 * Zero, parallel and opposite vectors take their own branches ahead of formulas that would divide
 * by a vanishing length or sine. No state is kept between calls; the velocity SmoothDamp needs
 * belongs to the caller.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace Mathf {

bool Approximately(float a, float b) {
    // The tolerance is relative, a millionth of the larger magnitude: 1000 and 1000.0005 match,
    // but 0 and 1e-7 do not. The Epsilon term only keeps it above zero when both are zero or tiny.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds down, so negatives wrap upwards: t = -30 with length 360 gives -30 + 360 = 330.
    // The clamp catches rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 in the doubled range and folds back to 3 - 1 = 2.
    return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns here, with the velocity
    // untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long step cannot blow
    // up. At x = 1 it gives about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, which caps the speed; the target is then moved to
    // match. originalTo keeps the real target for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target: land on it and stop.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

namespace {
double RoundHalfEven(double v) {
    double r = std::round(v);  // half away from zero
    // Halving, rounding and doubling lands on the even neighbour: 2.5 gives round(1.25) * 2 = 2,
    // and 3.5 gives round(1.75) * 2 = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return r;
}

int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    // Tested before the cast, because converting an out-of-range double to int is undefined.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
} // namespace

float Round(float v) { return static_cast<float>(RoundHalfEven(v)); }
int RoundToInt(float v) { return SaturateToInt(RoundHalfEven(v)); }
int FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }
int CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }

} // namespace Mathf

namespace Vec {

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sq = glm::dot(onNormal, onNormal);
    if (sq < 1e-15f) return zero;
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) gives 6 / 4 * 2 = 3 along x.
    return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // Needs a unit normal: (1, -1, 0) about up has dot -1 and becomes (1, 1, 0).
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

namespace {
template <glm::length_t L>
float AngleOf(const glm::vec<L, float>& from, const glm::vec<L, float>& to) {
    double denominator = std::sqrt(static_cast<double>(SqrMagnitude(from)) * SqrMagnitude(to));
    if (denominator < 1e-15) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    double d = std::clamp(static_cast<double>(glm::dot(from, to)) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(d) * (180.0 / 3.14159265358979323846));
}
} // namespace

float Angle(const Vector3& from, const Vector3& to) { return AngleOf(from, to); }
float Angle(const Vector2& from, const Vector2& to) { return AngleOf(from, to); }

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Parallel or opposite vectors have a zero cross product, and Sign(0) is +1, so opposite
    // vectors give +180.
    return Angle(from, to) * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    const float la = Magnitude(a), lb = Magnitude(b);
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 da = a / la, db = b / lb;
    const float angle = std::acos(Mathf::Clamp(glm::dot(da, db), -1.0f, 1.0f));
    Vector3 dir;
    if (angle < 1e-4f) {
        dir = Normalized(LerpUnclamped(da, db, t));
    } else if (angle > Mathf::PI - 1e-4f) {
        // Opposite: any axis at right angles does.
        Vector3 axis = glm::cross(right, da);
        // The first cross product vanishes when da lies along x; up is then at right angles to it.
        if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(up, da);
        dir = glm::angleAxis(angle * t, Normalized(axis)) * da;
    } else {
        // The sine weights keep the direction at unit length: halfway through 90 degrees both are
        // about 0.707.
        dir = (std::sin((1.0f - t) * angle) * da + std::sin(t * angle) * db) / std::sin(angle);
    }
    return dir * Mathf::LerpUnclamped(la, lb, t);
}

} // namespace Vec

namespace Quat {

Quaternion Euler(const Vector3& degrees) {
    Quaternion qx = glm::angleAxis(degrees.x * Mathf::Deg2Rad, Vec::right);
    Quaternion qy = glm::angleAxis(degrees.y * Mathf::Deg2Rad, Vec::up);
    Quaternion qz = glm::angleAxis(degrees.z * Mathf::Deg2Rad, Vec::forward);
    return qy * qx * qz;
}

namespace {
float WrapDegrees(double rad) {
    double d = std::fmod(rad * (180.0 / 3.14159265358979323846), 360.0);
    if (d < 0.0) d += 360.0;
    d += 0.0;  // no -0 on the way out
    float f = static_cast<float>(d);
    // A tiny negative angle plus 360 can round up to 360 as a float, which must read as 0.
    return f >= 360.0f ? 0.0f : f;
}
} // namespace

Vector3 ToEuler(const Quaternion& qIn) {
    // Rotation matrix of R = Ry * Rx * Rz, worked in double so round trips stay tight:
    //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
    double len = std::sqrt(double(qIn.w) * qIn.w + double(qIn.x) * qIn.x + double(qIn.y) * qIn.y +
                           double(qIn.z) * qIn.z);
    if (len < 1e-12) return Vector3(0.0f);
    // The matrix terms below hold only for a unit quaternion.
    double w = qIn.w / len, x = qIn.x / len, y = qIn.y / len, z = qIn.z / len;
    double m00 = 1 - 2 * (y * y + z * z);
    double m02 = 2 * (x * z + w * y);
    double m10 = 2 * (x * y + w * z);
    double m11 = 1 - 2 * (x * x + z * z);
    double m12 = 2 * (y * z - w * x);
    double m20 = 2 * (x * z - w * y);
    double m22 = 1 - 2 * (x * x + y * y);
    double sx = std::clamp(-m12, -1.0, 1.0);
    double ax = std::asin(sx);
    double ay, az;
    // Near x = +-90 the cosine of x vanishes, so both atan2 calls would work on rounding noise.
    if (std::fabs(sx) < 0.9999999) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y -+ z is defined; put it all in y.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return Vector3(WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec::Normalized(axis);
    if (n == Vec::zero) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec::Normalized(forward);
    if (f == Vec::zero) return Identity();
    Vector3 r = Vec::Normalized(glm::cross(up, f));
    // With forward parallel to up there is no sideways axis to build from.
    if (r == Vec::zero) return FromToRotation(Vec::forward, f);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the rotated x, y and z axes
    return Normalize(glm::quat_cast(m));
}

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return Normalize(glm::slerp(a, b, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30 the share is 1/3. Angle reports differences under
    // about 0.16 degrees as 0, which the early return turns into a snap to the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec::Normalized(from), b = Vec::Normalized(to);
    if (a == Vec::zero || b == Vec::zero) return Identity();
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: any axis at right angles does.
        Vector3 axis = glm::cross(Vec::right, a);
        if (Vec::SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vec::up, a);
        return glm::angleAxis(Mathf::PI, Vec::Normalized(axis));
    }
    Vector3 c = glm::cross(a, b);
    // With d = cos and |c| = sin of the angle, normalising (1 + d, c) yields the half-angle
    // quaternion without trigonometry. It shrinks to zero for opposite vectors, hence the branch
    // above.
    return Normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

Quaternion Normalize(const Quaternion& q) {
    float len = std::sqrt(glm::dot(q, q));
    if (len < 1e-12f) return Identity();
    return q / len;
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

} // namespace Quat

} // namespace engine
