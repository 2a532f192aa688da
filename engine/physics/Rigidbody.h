#pragma once
// A simulated body. The object it sits on moves with it: every physics step the body's
// pose is written to the transform, and a transform moved by game code (directly, by a
// physics-step tween, by a parent) teleports the body before the next step or query.
// Colliders on this object and in its subtree, down to the next Rigidbody, form its
// shape; the body's mass is spread over them by volume to find the centre of mass and
// the inertia (the principal axes are taken as the object's axes).
//
// Forces, torques and velocity changes accumulate until the next physics step, also
// when added from Update. MovePosition/MoveRotation take effect at the next step and win
// over a direct transform change made in the same step. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
class PhysicsWorldImpl;
} // namespace detail

enum class ForceMode {
    Force,          // N, applied over the step, uses mass
    Acceleration,   // m/s^2, applied over the step, ignores mass
    Impulse,        // N s, at once, uses mass
    VelocityChange  // m/s, at once, ignores mass
};

enum class RigidbodyInterpolation { None, Interpolate };

// Freeze flags in world axes.
enum RigidbodyConstraints : unsigned {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
    using KindOwner = Rigidbody;
    static constexpr uint32_t kOwnKind = ComponentKind::Rigidbody;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);  // kept at 1e-7 or more; non-finite refused
    float drag() const { return drag_; }
    void SetDrag(float d);  // linear damping per second (v *= 1 / (1 + drag dt) each step)
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);

    // On: the body keeps its place, takes no forces or gravity, its velocities are
    // zeroed, and it follows its transform and MovePosition/MoveRotation (pushing
    // dynamic bodies it meets). Off: dynamic again, from rest.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool on);

    // Body-local centre of mass. Setting it fixes it there (the object does not move;
    // the inertia is recomputed about it) until ResetCenterOfMass.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    Vector3 inertiaTensor() const;  // diagonal, kg m^2, in the object's axes

    Vector3 velocity() const;  // world, m/s
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // world, rad/s
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point moving with the body: v + w x (p - worldCenterOfMass).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);  // |w| is clamped to it after each step
    // Penetration is resolved apart from the bodies' velocities (split impulses), so
    // pushing bodies apart never adds speed; the value is kept for the data that sets it.
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float metresPerSecond);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Pose of the body (the physics pose, which the transform shows after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    void MovePosition(const Vector3& worldPosition);
    void MoveRotation(const Quaternion& worldRotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Interpolate: between steps the transform shows the body's pose blended from the
    // previous step to the last one (so it runs one step behind); queries and the
    // body itself use the physics pose.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }

    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned flags);

protected:
    void OnParticipationChanged(bool participating) override;

private:
    friend class detail::PhysicsWorldImpl;
    bool registered() const { return proxy_ != nullptr; }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_{0.0f};  // the custom one, or the last computed one
    Vector3 inertia_{1.0f};
    float maxAngularVelocity_ = 7.0f;
    float maxDepenetrationVelocity_ = 1e10f;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    unsigned constraints_ = RigidbodyConstraintsNone;

    // Values set before the body joins the world.
    Vector3 pendingVelocity_{0.0f};
    Vector3 pendingAngularVelocity_{0.0f};
    bool pendingSleep_ = false;

    // Accumulated until the next step.
    Vector3 force_{0.0f}, torque_{0.0f};    // N, N m
    Vector3 deltaV_{0.0f}, deltaW_{0.0f};   // m/s, rad/s
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector3 movePosition_{0.0f};
    Quaternion moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    detail::BodyProxy* proxy_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
