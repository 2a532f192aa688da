/*
 * Settings arrive through setters that drop non-finite numbers and keep the old value, while the
 * contact and pose queries read what the last physics step left behind.
 */
#include "engine/physics/WheelCollider.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

// The step state (grounded_, hit_, compression_, rpm_, spinAngle_) is left out on purpose of the
// list, so a copy starts airborne and unspun.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Collider(o),
      center_(o.center_),
      radius_(o.radius_),
      suspensionDistance_(o.suspensionDistance_),
      spring_(o.spring_),
      mass_(o.mass_),
      forceAppPointDistance_(o.forceAppPointDistance_),
      steerAngle_(o.steerAngle_),
      motorTorque_(o.motorTorque_),
      brakeTorque_(o.brakeTorque_) {}

void WheelCollider::SetRadius(float r) {
    if (std::isfinite(r)) radius_ = std::max(r, 0.0f);
}

void WheelCollider::SetSuspensionDistance(float d) {
    if (std::isfinite(d)) suspensionDistance_ = std::max(d, 0.0f);
}

void WheelCollider::SetSuspensionSpring(const JointSpring& s) {
    // One non-finite field rejects the whole spring, so old and new values do not mix.
    if (!std::isfinite(s.spring) || !std::isfinite(s.damper) || !std::isfinite(s.targetPosition)) return;
    spring_.spring = std::max(s.spring, 0.0f);
    spring_.damper = std::max(s.damper, 0.0f);
    spring_.targetPosition = Mathf::Clamp01(s.targetPosition);
}

void WheelCollider::SetSteerAngle(float degrees) {
    if (std::isfinite(degrees)) steerAngle_ = degrees;
}

float WheelCollider::sprungMass() const {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->impl().SprungMass(this) : 0.0f;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    if (!t) return;
    Vector3 up = t->up();
    float extension = grounded_ ? suspensionDistance_ - compression_ : suspensionDistance_;
    // With 0.3 of travel and 0.1 of compression the wheel sits 0.2 below its centre point;
    // airborne, it hangs the full 0.3.
    position = t->TransformPoint(center_) - up * extension;
    // The rightmost turn applies first: spin about the axle, then steer, which swings the axle
    // too.
    rotation = t->rotation() * Quat::AngleAxis(steerAngle_, Vec::up) * Quat::AngleAxis(spinAngle_, Vec::right);
}

void WheelCollider::ConfigureVehicleSubsteps(float, int, int) {}

} // namespace engine
