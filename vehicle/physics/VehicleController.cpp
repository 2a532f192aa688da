/*
 * Prepares the car when it is enabled, then turns wheel contacts into forces on the body every
 * physics step. Set-up measures the wheel layout, places the centre of mass and fills m_wheelData;
 * while that list is empty, no forces are applied. A step first settles the speed relative to the
 * body the car stands on, using votes the wheels cast in the step before. Each wheel then passes
 * through stages that hand their results on in its WheelData, so their order matters. Aerodynamics
 * and the impact hand-off come last, once the grounded wheels are counted.
 */
#include "vehicle/physics/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <string>

namespace KRT {

using engine::Log;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::WheelCollider;
namespace Mathf = engine::Mathf;
namespace Vec = engine::Vec;
namespace Quat = engine::Quat;

namespace {

constexpr float kAwakeMotorTorque = 1e-5f;  // any non-zero torque keeps the body from sleeping

std::string TextForm(const VehicleController& c) { return c.name() + " (KRT.VehicleController)"; }

} // namespace

// ---- set-up ------------------------------------------------------------------------------------

void VehicleController::OnEnable() {
    m_transform = transform();
    m_rigidbody = GetComponent<Rigidbody>();
    // Emptied before the checks below can return, so a failed re-enable does not leave the
    // previous set-up's wheels in use.
    m_wheelData.clear();
    m_colliders.clear();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger() && !dynamic_cast<WheelCollider*>(c)) m_colliders.emplace_back(c);
    // One slot per entry of m_colliders, so a collider and its layer share an index.
    m_colLayers.assign(m_colliders.size(), 0);

    Rigidbody* body = m_rigidbody.get();
    if (!body) {
        Log::Error("[VehicleController] " + TextForm(*this) + ": the car needs a Rigidbody. Component disabled.");
        SetEnabled(false);
        return;
    }
    body->SetMaxAngularVelocity(14.0f);
    body->SetMaxDepenetrationVelocity(8.0f);
    Validate();

    if (wheels.empty()) {
        Log::Warning("[VehicleController] " + TextForm(*this) +
                     ": Wheels property is empty. Configure the wheels and their WheelColliders first. "
                     "Component disabled.");
        SetEnabled(false);
        return;
    }

    // The frame comes first because the parametric centre of mass is placed between its axles.
    // Both must be ready before the wheel loop, where ForceDistance reads the body's centre of
    // mass and positionRatio needs middlePoint.
    m_vehicleFrame = ComputeVehicleFrame();
    UpdateCenterOfMass();
    m_usesHandbrake = false;

    // Built aside and published whole: other components read wheelData, and a set-up
    // that stops half-way must leave it empty.
    std::vector<WheelData> built(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Wheel& wheel = wheels[i];
        WheelCollider* collider = wheel.wheelCollider.get();
        if (!collider) {
            Log::Error("[VehicleController] A WheelCollider is missing in the list of wheels for this vehicle: " +
                       gameObject()->name());
            SetEnabled(false);
            return;
        }
        // UpdateSuspension divides by the suspension distance, so zero must not get past here.
        // Writing the test as a negated "greater than" also rejects NaN, which "<= 0" would let
        // through.
        if (!(collider->radius() > 0.0f) || !(collider->suspensionDistance() > 0.0f)) {
            Log::Error("[VehicleController] " + TextForm(*this) + ": the WheelCollider " + collider->name() +
                       " needs a radius and a suspension distance above 0 (radius " +
                       std::to_string(collider->radius()) + ", suspension distance " +
                       std::to_string(collider->suspensionDistance()) + "). Component disabled.");
            SetEnabled(false);
            return;
        }
        Transform* wheelT = wheel.wheelTransform.get();
        Transform* caliperT = wheel.caliperTransform.get();
        if (wheelT && caliperT && caliperT->IsChildOf(wheelT) && caliperT != wheelT)
            Log::Warning("[VehicleController] " + TextForm(*this) + ": caliper (" + caliperT->name() +
                         ") should not be child of wheel (" + wheelT->name() +
                         ").\nVisual issues will surely appear. Either make wheel child of caliper, or put both at "
                         "the same level (siblings).");

        WheelData& wd = built[i];
        wd.isWheelChildOfCaliper = wheelT && caliperT && wheelT->IsChildOf(caliperT) && wheelT != caliperT;
        wd.wheel = wheel;
        wd.collider = collider;
        wd.transform = collider->transform();
        if (wheel.handbrake) m_usesHandbrake = true;
        AdaptSpring(wd, collider->sprungMass());
        wd.forceDistance = ForceDistance(wd);
        // Measured at the collider's centre in car space, the same point ComputeVehicleFrame
        // averages, so both agree on which wheels are rear (0) and which are front (1).
        float z = m_transform->InverseTransformPoint(collider->transform()->TransformPoint(collider->center())).z;
        wd.positionRatio = z < m_vehicleFrame.middlePoint ? 0.0f : 1.0f;
    }
    m_wheelData = std::move(built);

    for (WheelData& wd : m_wheelData) {
        wd.collider->SetMotorTorque(kAwakeMotorTorque);
        AdaptSpring(wd, wd.collider->sprungMass());
        wd.collider->ConfigureVehicleSubsteps(1000.0f, 1, 1);
    }
    // A fresh material, so the first contact always looks its surface up.
    m_lastImpactedMaterial = std::make_shared<engine::PhysicMaterial>();
}

// Splits the wheels into axles at their mean z. With centres at z 1.4, 1.4, -1.2 and -1.2 the
// middle is 0.1, giving a front axle at 1.4 and a rear one at -1.2. A wheel exactly on the middle
// counts as front. Entries without a collider are left out, and with none at all the frame stays
// zero.
VehicleController::VehicleFrame VehicleController::ComputeVehicleFrame() const {
    VehicleFrame f;
    std::vector<Vector3> centres;
    centres.reserve(wheels.size());
    for (const Wheel& w : wheels)
        if (WheelCollider* c = w.wheelCollider.get())
            centres.push_back(m_transform->InverseTransformPoint(c->transform()->TransformPoint(c->center())));
    if (centres.empty()) return f;

    for (const Vector3& p : centres) {
        f.middlePoint += p.z;
        f.baseHeight += p.y;
    }
    f.middlePoint /= static_cast<float>(centres.size());
    f.baseHeight /= static_cast<float>(centres.size());
    int front = 0, rear = 0;
    for (const Vector3& p : centres) {
        if (p.z < f.middlePoint) {
            f.rearPosition += p.z;
            f.rearWidth += Mathf::Abs(p.x);
            ++rear;
        } else {
            f.frontPosition += p.z;
            f.frontWidth += Mathf::Abs(p.x);
            ++front;
        }
    }
    // Wheels all on one line across the car have no rear axle: it sits at the middle.
    if (front > 0) {
        f.frontPosition /= static_cast<float>(front);
        f.frontWidth /= static_cast<float>(front);
    }
    if (rear > 0) {
        f.rearPosition /= static_cast<float>(rear);
        f.rearWidth /= static_cast<float>(rear);
    } else {
        f.rearPosition = f.middlePoint;
    }
    return f;
}

// Runs at set-up and, unless disallowRuntimeChanges is set, at every physics step, so the tunables
// and the marker can be moved while driving.
void VehicleController::UpdateCenterOfMass() {
    Rigidbody* body = m_rigidbody.get();
    Vector3 com;
    if (centerOfMassMode == CenterOfMassMode::Parametric) {
        const VehicleFrame& f = m_vehicleFrame;
        // Position 0 lies on the rear axle and 1 on the front. With axles at -1.2 and 1.4, a
        // position of 0.5 gives -1.2 + 2.6 * 0.5 = 0.1. Values outside 0 to 1 are clamped, so the
        // point stays between the axles.
        com = Vector3(0.0f, f.baseHeight + centerOfMassHeightOffset,
                      f.rearPosition + (f.frontPosition - f.rearPosition) * Mathf::Clamp01(centerOfMassPosition));
    } else {
        Transform* marker = centerOfMassTransform.get();
        // Without a marker the body keeps the centre of mass it has.
        if (!marker) return;
        com = m_transform->InverseTransformPoint(marker->position());
    }
    // The limit is a squared length: 1e-10 means 0.00001 m. Smaller differences are rounding noise
    // from the transforms and are not written to the body every step.
    if (Vec::SqrMagnitude(com - body->centerOfMass()) >= 1e-10f) body->SetCenterOfMass(com);
}

void VehicleController::AdaptSpring(WheelData& wd, float sprungMass) const {
    WheelCollider* c = wd.collider.get();
    if (!c->enabled()) return;
    c->SetSuspensionSpring(VehicleForceModel::AdaptSpring(c->suspensionSpring(), sprungMass,
                                                          engine::Physics::gravity().y, c->suspensionDistance()));
}

// Height of the centre of mass above the contact point with the spring at its target position.
// With radius 0.34, a centre of mass 0.1 above the wheel's transform, 0.2 of travel and target
// 0.5, it is 0.34 + 0.1 + 0.2 * 0.5 = 0.54. ApplyWheelForces scales it by antiRoll.
float VehicleController::ForceDistance(const WheelData& wd) const {
    const WheelCollider* c = wd.collider.get();
    float wheelY = m_transform->InverseTransformPoint(wd.transform->position()).y;
    return c->radius() + (m_rigidbody->centerOfMass().y - wheelY) +
           c->suspensionDistance() * (1.0f - c->suspensionSpring().targetPosition);
}

// ---- physics step ------------------------------------------------------------------------------

void VehicleController::FixedUpdate() {
    if (m_paused) {
        if (!m_singleFixedStep) return;
        // The request is spent before the checks below, so it never carries over to a later step.
        m_singleFixedStep = false;
    }
    Rigidbody* body = m_rigidbody.get();
    if (!body || m_wheelData.empty()) return;
    const float dt = engine::Time::deltaTime();

    if (!disallowRuntimeChanges) UpdateCenterOfMass();
    throttleInput = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
    brakeInput = Mathf::Clamp01(brakeInput);
    handbrakeInput = Mathf::Clamp01(handbrakeInput);

    const int wheelCount = static_cast<int>(m_wheelData.size());
    // More than half of the wheels must have stood on something other than the reference body in
    // the previous step. With four wheels 4 / 2 is 2, so three are needed, and one wheel on a
    // loose object does not change the car's speed reading. Ground without a rigid body votes with
    // null, which returns the reference to the still world.
    if (m_referenceCandidateCount > wheelCount / 2) m_referenceBody = m_referenceCandidate;

    Vector3 v = body->velocity();
    if (Rigidbody* ground = m_referenceBody.get()) v -= ground->velocity();
    m_speed = glm::dot(v, m_transform->forward());
    m_speedAngle = VehicleForceModel::SignedSpeedAngle(v, m_transform->forward(), m_transform->right());

    float referenceDownforce = 1.0f;
    // An even share of the car's weight, the downforce that gives a ratio of 1. For 1200 kg,
    // gravity 9.81 and four wheels it is 2943 N.
    if (computeExtendedTireData)
        referenceDownforce = body->mass() * Vec::Magnitude(engine::Physics::gravity()) / static_cast<float>(wheelCount);

    // Cleared only after the vote above has been read and before the loop below collects the next
    // one.
    m_referenceCandidateCount = 0;
    const bool fixedStepWheels =
        wheelUpdateRate == UpdateRate::OnFixedUpdate && wheelPositionMode == PositionMode::Fast;
    // The car's angle must be known before UpdateSteering derives each wheel's own from it.
    if (fixedStepWheels) ComputeSteerAngle();

    int grounded = 0;
    for (WheelData& wd : m_wheelData) {
        WheelCollider* collider = wd.collider.get();
        if (!collider || !wd.transform) continue;  // a wheel destroyed with its object
        const float sprungMass = collider->sprungMass();
        if (!disallowRuntimeChanges) AdaptSpring(wd, sprungMass);
        // Steering precedes UpdateLocalFrame, which takes an airborne wheel's forward direction
        // from the collider's steer angle.
        if (fixedStepWheels) UpdateSteering(wd);
        UpdateSuspension(wd, dt);
        UpdateLocalFrame(wd, sprungMass, dt);
        UpdateGroundMaterial(wd);
        VehicleForceModel::ComputeTireForces(*this, wd, collider->radius(), m_speed, m_forceBiasCtx);
        ApplyWheelForces(wd);
        UpdateWheelSleep(wd);
        if (fixedStepWheels) UpdateWheelVisual(wd, dt);
        if (computeExtendedTireData) UpdateExtendedData(wd, referenceDownforce);
        if (wd.grounded) ++grounded;
    }
    ApplyAerodynamics(grounded);
    if (processContacts) HandOffImpacts();
}

void VehicleController::UpdateSuspension(WheelData& wd, float dt) {
    const WheelCollider* c = wd.collider.get();
    const Transform* t = wd.transform.get();
    wd.grounded = c->GetGroundHit(wd.hit);
    wd.origin = t->TransformPoint(c->center());
    // An airborne wheel carries nothing. Zeroing both values keeps the last contact's load out of
    // the tyre forces and the downforce ratio.
    if (!wd.grounded) {
        wd.suspensionCompression = 0.0f;
        wd.downforce = 0.0f;
        return;
    }
    // The hit was taken before the last integration: move it along with the body.
    wd.hit.point += m_rigidbody->velocity() * dt;
    // Contact height relative to the collider's centre, normally negative. With radius 0.3 and
    // travel 0.2, a contact 0.5 below gives compression 1 - (0.5 - 0.3) / 0.2 = 0, fully extended;
    // 0.4 below gives 0.5, and 0.3 below gives 1. The result is not clamped.
    float y = t->InverseTransformPoint(wd.hit.point).y - c->center().y;
    wd.suspensionCompression = 1.0f - (-y - c->radius()) / c->suspensionDistance();
    // A tyre cannot pull on the ground, so a negative contact force counts as zero. It is written
    // back to the hit so that both copies agree.
    wd.downforce = Mathf::Max(wd.hit.force, 0.0f);
    wd.hit.force = wd.downforce;
}

void VehicleController::UpdateLocalFrame(WheelData& wd, float sprungMass, float dt) {
    const WheelCollider* c = wd.collider.get();
    const Transform* t = wd.transform.get();
    if (!wd.grounded) {
        // A contact at full extension, so the wheel's spin keeps following the car.
        Vector3 up = t->up();
        Vector3 forward = t->rotation() * (Quat::AngleAxis(c->steerAngle(), Vec::up) * Vec::forward);
        wd.hit.point = wd.origin - up * (c->suspensionDistance() + c->radius());
        wd.hit.normal = up;
        wd.hit.forwardDir = forward;
        wd.hit.sidewaysDir = Vec::Cross(up, forward);
        // With no collider the wheel casts no vote on the reference body and has no ground motion
        // subtracted below.
        wd.hit.collider = nullptr;
    }

    // The velocity at the contact includes the car's rotation, so wheels on either side differ in
    // a turn. Subtracting the ground's own motion leaves the slip: at 12 m/s on a platform moving
    // at 10 m/s, the tyre sees 2.
    Vector3 contactVelocity = m_rigidbody->GetPointVelocity(wd.hit.point);
    engine::Collider* ground = wd.hit.collider.get();
    Rigidbody* groundBody = ground ? ground->attachedRigidbody() : nullptr;
    if (groundBody) contactVelocity -= groundBody->GetPointVelocity(wd.hit.point);
    // The candidate may be null, for ground without a rigid body. The choice waits for the next
    // step, so the reference stays the same for all wheels of this one.
    if (ground && groundBody != m_referenceBody.get()) {
        m_referenceCandidate = groundBody;
        ++m_referenceCandidateCount;
    }

    // A near-zero normal defines no plane, so the velocity is then used whole.
    wd.velocity = Vec::SqrMagnitude(wd.hit.normal) >= Mathf::Epsilon ? Vec::ProjectOnPlane(contactVelocity, wd.hit.normal)
                                                                    : contactVelocity;
    // x is sideways and y is forward; the tyre and drag forces in ApplyWheelForces are read the
    // same way.
    wd.localVelocity = Vector2(glm::dot(wd.hit.sidewaysDir, wd.velocity), glm::dot(wd.hit.forwardDir, wd.velocity));
    wd.localRigForce = wd.grounded ? VehicleForceModel::ComputeRigForce(wd.localVelocity, wd.velocity, wd.hit,
                                                                        sprungMass, engine::Physics::gravity(), dt)
                                   : Vector2(0.0f);
}

void VehicleController::UpdateGroundMaterial(WheelData& wd) {
    GroundMaterialManager* manager = m_groundMaterialManager.get();
    engine::Collider* ground = wd.hit.collider.get();
    // An airborne wheel keeps its last surface, and the manager is asked again only when the
    // material under the wheel changes.
    if (!wd.grounded || !manager || !ground) return;
    const engine::PhysicMaterialPtr& material = ground->sharedMaterial();
    if (material == wd.lastPhysicMaterial) return;
    wd.lastPhysicMaterial = material;
    wd.groundMaterial = manager->GetGroundMaterial(material);
}

void VehicleController::ApplyWheelForces(WheelData& wd) {
    if (!wd.grounded) return;
    if (!disallowRuntimeChanges) wd.forceDistance = ForceDistance(wd);
    const Transform* t = wd.transform.get();

    Vector3 forwardForce = wd.hit.forwardDir * (wd.tireForce.y + wd.dragForce.y);
    Vector3 sidewaysForce = wd.hit.sidewaysDir * (wd.tireForce.x + wd.dragForce.x);
    // Sideways force at ground level rolls the body. Raising its point towards the height of the
    // centre of mass shortens the lever: antiRoll 0 leaves it on the ground, 0.5 with a
    // forceDistance of 0.54 lifts it by 0.27, and 1 removes nearly all the roll.
    Vector3 sidewaysPoint = wd.hit.point + t->up() * (antiRoll * wd.forceDistance);
    // For a steered wheel whose sideways slip has the opposite sign to its angle, the point also
    // moves along the car by the wheelbase times handlingBias - 0.5. A bias of 0.5 changes
    // nothing; 0.7 on a 2.6 m wheelbase moves it 0.52 m forward, which alters the turning moment.
    if (wd.wheel.steer && wd.steerAngle != 0.0f && Mathf::Sign(wd.steerAngle) != Mathf::Sign(wd.tireSlip.x))
        sidewaysPoint += t->forward() * ((m_vehicleFrame.frontPosition - m_vehicleFrame.rearPosition) *
                                         (handlingBias - 0.5f));

    Rigidbody* body = m_rigidbody.get();
    body->AddForceAtPosition(forwardForce, wd.hit.point);
    body->AddForceAtPosition(sidewaysForce, sidewaysPoint);
    engine::Collider* ground = wd.hit.collider.get();
    Rigidbody* groundBody = ground ? ground->attachedRigidbody() : nullptr;
    // The ground body receives the equal and opposite forces at the same points. A kinematic body
    // does not respond to forces, so it is left out.
    if (groundBody && !groundBody->isKinematic()) {
        groundBody->AddForceAtPosition(-forwardForce, wd.hit.point);
        groundBody->AddForceAtPosition(-sidewaysForce, sidewaysPoint);
    }
}

void VehicleController::UpdateWheelSleep(WheelData& wd) {
    float sinceImpact = engine::Time::time() - m_lastStrongImpactTime;
    bool rest = VehicleForceModel::WheelMaySleep(*this, wd, m_usesHandbrake, sinceImpact);
    // The torque is set again at every step, so one wheel that may not rest is enough to keep the
    // whole body awake.
    wd.collider->SetMotorTorque(rest ? 0.0f : kAwakeMotorTorque);
}

void VehicleController::UpdateExtendedData(WheelData& wd, float referenceDownforce) {
    wd.combinedTireSlip = VehicleForceModel::ComputeCombinedSlip(wd.localVelocity, wd.tireSlip);
    // The guard covers zero gravity, where the even share is 0 and the division would have no
    // meaning.
    wd.downforceRatio = referenceDownforce > 0.0f ? wd.downforce / referenceDownforce : 0.0f;
}

void VehicleController::ApplyAerodynamics(int groundedWheels) {
    Rigidbody* body = m_rigidbody.get();
    // Air is taken as still, so this uses the velocity in the world, not the one relative to a
    // moving platform.
    Vector3 v = body->velocity();
    float v2 = Vec::SqrMagnitude(v);
    Vector3 n = Vec::Normalized(v);
    const VehicleFrame& f = m_vehicleFrame;
    // Acts at the height of the centre of mass, with aeroBalance running from the rear axle at 0
    // to the front at 1. Off the centre of mass, the force also pitches the car.
    Vector3 point = m_transform->TransformPoint(
        Vector3(0.0f, body->centerOfMass().y,
                f.rearPosition + (f.frontPosition - f.rearPosition) * Mathf::Clamp01(aeroBalance)));
    // Both forces grow with the square of speed: an aeroDrag of 0.35 at 30 m/s gives 0.35 * 900 =
    // 315 N. At rest both are zero. Downforce needs a grounded wheel and fades as the car slides
    // sideways, since it follows the forward part of the direction of travel.
    body->AddForceAtPosition(-aeroDrag * v2 * n, point);
    if (groundedWheels > 0)
        body->AddForceAtPosition(-m_transform->up() * (aeroDownforce * v2 * glm::dot(n, m_transform->forward())), point);
}

// ---- steering ----------------------------------------------------------------------------------

void VehicleController::ComputeSteerAngle() {
    m_steerAngle = VehicleForceModel::ComputeSteerAngle(*this, m_speed, m_speedAngle);
}

void VehicleController::UpdateSteering(WheelData& wd) {
    // The uncorrected angle stays in WheelData, where ApplyWheelForces compares its sign with the
    // slip; the correction goes to the collider alone.
    wd.steerAngle = VehicleForceModel::WheelSteerAngle(m_steerAngle, wd.wheel, wd.positionRatio);
    float angle = disableSteerAngleCorrection
                      ? wd.steerAngle
                      : VehicleForceModel::CorrectSteerAngle(wd.steerAngle, wd.transform->rotation(),
                                                             m_transform->rotation());
    wd.collider->SetSteerAngle(angle);
}

} // namespace KRT
