#include "engine/camera/CameraComposer.h"

#include <cmath>

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

namespace {
// How far to turn (as a screen fraction) for an error `e` with the given zones.
float Correction(float e, float dead, float soft, float damping, float dt) {
    float halfDead = 0.5f * Max(dead, 0.0f);
    float halfSoft = Max(0.5f * soft, halfDead);
    if (Abs(e) <= halfDead) return 0.0f;
    float c = e - Sign(e) * halfDead;
    if (damping > 0) c *= 1.0f - std::exp(-Max(dt, 0.0f) / damping);
    float left = e - c;
    if (Abs(left) > halfSoft) c = e - Sign(left) * halfSoft;
    return c;
}
} // namespace

Quaternion CameraComposer::Aim(const Quaternion& current, const Vector3& camera, const Vector3& target,
                               float verticalFov, float aspect, float dt) const {
    Vector3 to = target - camera;
    if (SqrMagnitude(to) < 1e-8f) return current;
    Vector3 local = Inverse(current) * to;
    // Behind the camera or a degenerate lens: no screen position to keep, look straight at it.
    float vfov = Clamp(verticalFov, 1.0f, 179.0f);
    if (local.z <= 1e-3f || !(aspect > 0)) return LookRotation(to);
    float hfov = 2.0f * glm::degrees(std::atan(std::tan(glm::radians(vfov) * 0.5f) * aspect));
    float yaw = glm::degrees(std::atan2(local.x, local.z));
    float pitch = glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
    float ex = yaw / hfov - (screenX - 0.5f);
    float ey = pitch / vfov - (screenY - 0.5f);
    float cx = Correction(ex, deadZoneWidth, softZoneWidth, horizontalDamping, dt);
    float cy = Correction(ey, deadZoneHeight, softZoneHeight, verticalDamping, dt);
    // Yaw about world up keeps the horizon level; pitch about the camera's own right axis.
    Quaternion turned = AngleAxis(cx * hfov, Vector3(0, 1, 0)) * current * AngleAxis(-cy * vfov, Vector3(1, 0, 0));
    return Normalize(turned);
}

} // namespace engine
