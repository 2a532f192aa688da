#pragma once
// A suspension probe for a wheel of a body: before every physics step it casts a ray
// from the wheel centre (transform point of `center`) down the transform's -up for
// suspensionDistance + radius, ignoring its own body, triggers and layers that do not
// collide with its own. On a hit, with compression x = clamp(d + r - hit distance, 0, d)
// and compression speed x' (the contact's approach speed along the ground normal over
// the probe's slant), it applies
//     F = max(0, spring x + damper x' + (sprungMass g - spring targetPosition d))
// along the wheel's up at the contact (raised by forceAppPointDistance), and -F on a
// dynamic ground body. The last term makes the wheel rest at targetPosition under its
// share of the weight; with targetPosition = (sprungMass g / spring) / d it vanishes.
//
// The wheel applies no tyre friction: the car simulation computes every tyre force.
// motorTorque only says whether the body may sleep (all wheels 0: it may); brakeTorque
// is stored. A disabled wheel, or one on a kinematic body, applies nothing and is not
// grounded. Main thread only.
#include "engine/physics/Collider.h"

namespace engine {

struct JointSpring {
    float spring = 35000.0f;      // N/m
    float damper = 4500.0f;       // N s/m
    float targetPosition = 0.5f;  // rest compression as a fraction of the travel, 0..1
};

struct WheelHit {
    Vector3 point{0.0f};        // world contact point
    Vector3 normal{0.0f};       // ground normal
    Vector3 forwardDir{0.0f};   // wheel forward (steered) in the contact plane
    Vector3 sidewaysDir{0.0f};  // cross(normal, forwardDir): toward the wheel's right
    float force = 0.0f;         // suspension force, N
    float forwardSlip = 0.0f;   // always 0: the wheel has no tyre model
    float sidewaysSlip = 0.0f;  // always 0
    Ref<Collider> collider;     // the ground collider
};

class WheelCollider : public Collider {
public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& o);
    ~WheelCollider() override { LeaveWorld(); }

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    float radius() const { return radius_; }
    void SetRadius(float r);  // m, >= 0
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float d);  // m, >= 0
    JointSpring suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& s);  // negative rates taken as 0, target clamped to 0..1
    float mass() const { return mass_; }  // kg; kept for the data, the wheel has no spin dynamics
    void SetMass(float kg) { mass_ = kg; }
    float forceAppPointDistance() const { return forceAppPointDistance_; }  // m above the contact
    void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }

    float steerAngle() const { return steerAngle_; }  // degrees about the transform's up, + toward the right
    void SetSteerAngle(float degrees);
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float nm) { motorTorque_ = nm; }
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float nm) { brakeTorque_ = nm; }
    // Free-rolling speed: the contact's forward speed over the radius, in rev/min;
    // kept while the wheel is in the air.
    float rpm() const { return rpm_; }

    // The body's mass shared over its enabled wheels so that the loads add up to the
    // mass and balance about the centre of mass (least-norm share beyond three wheels).
    float sprungMass() const;

    bool isGrounded() const { return grounded_; }
    // The contact of the last physics step; false (hit untouched) when not grounded.
    bool GetGroundHit(WheelHit& hit) const;
    // The wheel centre at its current suspension extension and its rotation with steer
    // and spin, for placing a visual wheel.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;

    // Accepted for the car set-up; the suspension runs once per physics step.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);

    Vector3 ClosestPoint(const Vector3& position) const override { return position; }

private:
    friend class detail::PhysicsWorldImpl;
    bool BuildShape(const Vector3&, detail::ShapeBuild&) const override { return false; }
    bool isWheel() const override { return true; }

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    float mass_ = 20.0f;
    float forceAppPointDistance_ = 0.0f;
    float steerAngle_ = 0.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;

    // State of the last step.
    bool grounded_ = false;
    WheelHit hit_;
    float compression_ = 0.0f;  // m
    float rpm_ = 0.0f;
    float spinAngle_ = 0.0f;    // degrees, for GetWorldPose
};

} // namespace engine
