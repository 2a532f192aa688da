/*
 * Computes what one wheel's tyre does in a physics step and how far the car steers.
 * ComputeTireForces is the centre: it clamps the localRigForce already stored in the wheel by
 * friction and by brake or drive force, then sets the wheel's spin, which its next call reads as
 * the starting slip. DriveForce shapes the engine force through BiasedLerp and Bias, and the two
 * balance functions split values between the axles, with positionRatio 0 at the rear and 1 at the
 * front. WheelMaySleep reads the results, so it belongs after the forces. State between calls
 * lives only in WheelData and the caller's BiasLerpContext.
 */
#include "vehicle/physics/VehicleForceModel.h"

#include <cmath>

namespace KRT {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Vec = engine::Vec;
namespace Quat = engine::Quat;

namespace {

constexpr float kFlatCurveBias = 0.9999f;  // the drive force stays almost flat above half top speed
constexpr float kMinTireSlip = 0.1f;       // m/s of slip a driven tyre always allows

// Stays all zero for a wheel with neither brake, which then slows by rolling resistance alone and
// keeps turning at ground speed.
struct BrakeParameters {
    float input = 0.0f;
    float slip = 0.0f;   // m/s
    float ratio = 0.0f;
};

// Slip mode caps the lock-up at a fixed speed, Ratio mode at a share of the forward speed. At 20
// m/s and full lock-up, maxSlip 2 slows the tread by 2 m/s, while maxRatio 0.5 slows it by 10 m/s.
BrakeParameters FromMode(VehicleSettings::BrakeMode mode, float maxSlip, float maxRatio, float forwardSpeed) {
    if (mode == VehicleSettings::BrakeMode::Slip) return {0.0f, maxSlip, 1.0f};
    return {0.0f, Mathf::Abs(forwardSpeed), maxRatio};
}

BrakeParameters WheelBrake(const VehicleSettings& s, const Wheel& wheel, float forwardSpeed) {
    auto brake = [&] { return FromMode(s.brakeMode, s.maxBrakeSlip, s.maxBrakeRatio, forwardSpeed); };
    auto handbrake = [&] { return FromMode(s.handbrakeMode, s.maxHandbrakeSlip, s.maxHandbrakeRatio, forwardSpeed); };
    BrakeParameters p;
    if (wheel.brake && wheel.handbrake) {
        // The stronger input picks the settings, with a tie going to the handbrake, and the inputs
        // are not added: brake 0.6 with handbrake 0.4 brakes at 0.6 with the foot brake's limits.
        p = s.handbrakeInput >= s.brakeInput ? handbrake() : brake();
        p.input = Mathf::Max(s.brakeInput, s.handbrakeInput);
    } else if (wheel.brake) {
        p = brake();
        p.input = s.brakeInput;
    } else if (wheel.handbrake) {
        p = handbrake();
        p.input = s.handbrakeInput;
    }
    return p;
}

} // namespace

float VehicleForceModel::Bias(float x, float b, BiasLerpContext& ctx) {
    // These tests come before the logarithm and the power, so neither receives zero or a negative
    // number.
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    if (b <= 0.0f) return 0.0f;
    if (b >= 1.0f) return 1.0f;
    if (b == 0.5f) return x;
    if (b != ctx.lastBias) {
        ctx.lastBias = b;
        // A bias of 0.25 gives exponent 2, so x = 0.5 returns 0.25: the bias is the result at the
        // midpoint. The initial lastBias of -1 cannot reach this test, so the first use computes
        // the exponent.
        ctx.lastExponent = std::log(b) / std::log(0.5f);
    }
    return std::pow(x, ctx.lastExponent);
}

float VehicleForceModel::BiasedLerp(float x, float bias, BiasLerpContext& ctx) {
    float ax = Mathf::Abs(x);
    // The mirror keeps that midpoint rule above 0.5: bias 0.75 at x = 0.5 gives 1 - Bias(0.5,
    // 0.25) = 0.75.
    float r = bias > 0.5f ? 1.0f - Bias(1.0f - ax, 1.0f - bias, ctx) : Bias(ax, bias, ctx);
    return x < 0.0f ? -r : r;
}

float VehicleForceModel::GetBalancedValue(float value, float bias, float positionRatio) {
    return 2.0f * value * (bias * positionRatio + (1.0f - bias) * (1.0f - positionRatio));
}

float VehicleForceModel::GetRampBalancedValue(float value, float bias, float positionRatio) {
    return value * (positionRatio * Mathf::Clamp01(2.0f * bias) +
                    (1.0f - positionRatio) * Mathf::Clamp01(2.0f * (1.0f - bias)));
}

// The forward part loses its sign, so sliding in reverse gives the same angle as sliding forwards.
float VehicleForceModel::ComputeSlipAngle(const Vector2& v) {
    return Vec::Magnitude(v) > 0.01f ? std::atan2(v.x, Mathf::Abs(v.y)) : 0.0f;
}

float VehicleForceModel::ComputeCombinedSlip(const Vector2& v, const Vector2& s) {
    float speed = Vec::Magnitude(v);
    if (speed <= 0.01f) return Vec::Magnitude(s);
    // Sideways slip counts by how much of the motion is sideways: velocity (3, 4) with slip (3, 1)
    // gives 1.8 sideways and about 2.06 in all.
    float lateral = v.x * s.x / speed;
    return std::sqrt(lateral * lateral + s.y * s.y);
}

float VehicleForceModel::DriveForce(const VehicleSettings& s, float speed, float demanded, float max,
                                    BiasLerpContext& ctx) {
    float top = speed < 0.0f ? s.maxSpeedReverse : s.maxSpeedForward;
    float a = Mathf::Abs(speed);
    // A car with no top speed gets no drive and no resistance from the curve.
    float share = top > 0.0f ? a / top : 1.0f;
    float bias = a > 0.5f * top ? kFlatCurveBias : s.forceCurveShape;
    bool opposes = (demanded > 0.0f && speed < 0.0f) || (demanded < 0.0f && speed > 0.0f);
    if (share < 1.0f) {
        // Force against the motion may use all of max. Along it, at 24 of 30 m/s, the share left
        // is 0.2, which the flat curve turns into about 0.95 of max.
        float limit = opposes ? max : BiasedLerp(1.0f - share, bias, ctx) * max;
        return Mathf::Clamp(demanded, -limit, limit);
    }
    // Past top speed the curve pushes back, up to max at twice the top speed: 33 of 30 m/s with
    // max 2000 gives -200 N, and the sign flips in reverse.
    float resist = Mathf::Max(1.0f - share, -1.0f) * max;
    if (speed < 0.0f) resist = -resist;
    return opposes ? Mathf::Clamp(resist + demanded, -max, max) : resist;
}

void VehicleForceModel::ComputeTireForces(const VehicleSettings& s, WheelData& wd, float radius, float speed,
                                          BiasLerpContext& ctx) {
    const Vector2 lv = wd.localVelocity;
    const float rr = s.rollingResistance;

    float throttle = s.throttleInput;
    // Idle creep: below idle speed no throttle rolls the car on, but only while the brake
    // is released; a held brake brakes.
    if (s.throttleInput == 0.0f && s.brakeInput <= 0.0f && speed < s.defaultSpeedIdle) throttle = 1.0f;
    float driveInput = wd.wheel.drive ? throttle : 0.0f;
    // A drive against the rolling direction must first undo the rolling speed. Reverse throttle at
    // 5 m/s with maxDriveSlip 4 allows 9, enough to turn the tread at -4 m/s.
    float driveSlip = Mathf::Sign(driveInput) == Mathf::Sign(lv.y) ? s.maxDriveSlip : s.maxDriveSlip + Mathf::Abs(lv.y);
    BrakeParameters brake = WheelBrake(s, wd.wheel, lv.y);

    // Negative means braking. With rolling resistance 0.05, full throttle gives 1.05 - 0.05 = 1,
    // no input gives -0.05 and full brake gives -1, so the result stays within -1 to 1 for inputs
    // in their ranges.
    float combined = Mathf::Abs(driveInput) * (1.0f + rr) - rr - brake.input * (1.0f - rr);
    float force;
    if (combined < 0.0f) {
        wd.finalInput = -combined;
        wd.isBraking = true;
        // The brake force is a magnitude without direction, whereas the drive force below is
        // signed; the clamps further down rely on this.
        force = GetRampBalancedValue(s.maxBrakeForce, s.brakeBalance, wd.positionRatio) * wd.finalInput;
    } else {
        wd.finalInput = combined * Mathf::Sign(driveInput);
        wd.isBraking = false;
        float max = GetRampBalancedValue(s.maxDriveForce, s.driveBalance, wd.positionRatio);
        force = DriveForce(s, speed, max * wd.finalInput, max, ctx);
    }

    if (wd.grounded) {
        if (s.tractionControl) driveSlip += (kMinTireSlip - driveSlip) * Mathf::Clamp01(s.tractionControlRatio);
        // Works only while the foot brake is the stronger one, so the handbrake can still lock the
        // wheels.
        if (s.brakeAssist && s.brakeInput > s.handbrakeInput) {
            float k = Mathf::Clamp01(s.brakeAssistRatio);
            brake.slip += (kMinTireSlip - brake.slip) * k;
            brake.ratio += (0.1f * brake.ratio - brake.ratio) * k;
        }
        // angularVelocity still holds the spin from the previous call. Forward slip is positive
        // when the tread is slower than the ground.
        wd.tireSlip = Vector2(lv.x, lv.y - wd.angularVelocity * radius);
        float grip = wd.groundMaterial ? wd.groundMaterial->grip : s.defaultGroundGrip;
        float drag = wd.groundMaterial ? wd.groundMaterial->drag : s.defaultGroundDrag;
        float reference = grip * GetBalancedValue(s.tireFriction, s.tireFrictionBalance, wd.positionRatio) * wd.downforce;

        // Without a force reference (no downforce) the slip-based limit is undefined:
        // the other limit stands, as the familiar Min(NaN or inf, b) gives b.
        float limit = wd.isBraking ? Mathf::Max(Mathf::Abs(brake.ratio * lv.y), brake.slip) : driveSlip;
        // Sets the forward slip in proportion to the wanted force: 1500 N against a reference of
        // 3000 N with 2 m/s sideways slip asks for 1 m/s.
        if (reference > 0.0f) limit = Mathf::Min(Mathf::Abs(force * wd.tireSlip.x) / reference, limit);
        // Rolling straight makes the limit above 0. Without this floor a driven tyre with no slip
        // would have no forward friction to pull away with.
        if (!wd.isBraking && force != 0.0f && limit < kMinTireSlip) limit = kMinTireSlip;
        if (Mathf::Abs(wd.tireSlip.y) < limit) wd.tireSlip.y = limit * Mathf::Sign(wd.tireSlip.y);

        Vector2 n = Vec::Normalized(wd.tireSlip);
        // Both directions share one friction budget along the slip: slip (3, 4) with reference
        // 3000 leaves 1800 N sideways and 2400 N forward.
        wd.rawTireForce = Vector2(Mathf::Abs(n.x) * reference, Mathf::Abs(n.y) * reference);
        wd.tireForce.x = Mathf::Clamp(wd.localRigForce.x, -wd.rawTireForce.x, wd.rawTireForce.x);
        if (wd.isBraking) {
            // The brake gives no more than the force that stops the wheel's motion, so it cannot
            // push the car backwards.
            float m = Mathf::Min(wd.rawTireForce.y, force);
            wd.tireForce.y = Mathf::Clamp(wd.localRigForce.y, -m, m);
        } else {
            wd.tireForce.y = Mathf::Clamp(force, -wd.rawTireForce.y, wd.rawTireForce.y);
        }
        wd.dragForce = lv * (-0.001f * reference * Vec::Magnitude(lv) * drag);
    } else {
        // In the air no part of the force is met, so all of it goes into the wheel spin below.
        wd.tireSlip = Vector2(0.0f);
        wd.tireForce = Vector2(0.0f);
        wd.dragForce = Vector2(0.0f);
    }

    // The unmet part of the force spins the wheel up (drive) or locks it (brake).
    float toMaxSlip = Mathf::Max(wd.isBraking ? s.brakeForceToMaxSlip : s.driveForceToMaxSlip, 1.0f);
    // With driveForceToMaxSlip 1000, a drive force of 1500 N of which the tyre takes 1000 leaves
    // 0.5, so a driveSlip of 4 turns the tread 2 m/s faster than the ground.
    float unmet = Mathf::Clamp01((Mathf::Abs(force) - Mathf::Abs(wd.tireForce.y)) / toMaxSlip);
    float wheelSlip = wd.isBraking ? Mathf::Clamp(-unmet * brake.ratio * lv.y, -brake.slip, brake.slip)
                                   : driveSlip * unmet * Mathf::Sign(force);
    wd.angularVelocity = (wheelSlip + lv.y) / radius;
}

Vector2 VehicleForceModel::ComputeRigForce(const Vector2& localVelocity, const Vector3& velocity,
                                           const engine::WheelHit& hit, float sprungMass, const Vector3& gravity,
                                           float dt) {
    // 1 at 0.5 m/s and below, 0 from 1 m/s: the slope hold fades in as the wheel slows.
    float slow = Mathf::Clamp01((Vec::SqrMagnitude(velocity) - 1.0f) / (0.25f - 1.0f));
    Vector2 hold(0.0f);
    if (slow > 0.0f) {
        float d = glm::dot(Vec::up, hit.normal);
        // Finds the uphill force that balances gravity along the slope: at 30 degrees and 866 N of
        // contact force, 1000 N upward leaves 500 N in the plane. The fixed value avoids dividing
        // by nearly zero on vertical or overhanging contacts.
        Vector3 f = d > 1e-6f ? Vec::ProjectOnPlane(Vec::up * hit.force / d, hit.normal) : Vec::up * 100000.0f;
        hold = Vector2(glm::dot(hit.sidewaysDir, f), glm::dot(hit.forwardDir, f)) * slow;
    }
    float g = Mathf::Abs(gravity.y);
    // A lightly loaded wheel counts only the mass its contact carries. With 300 kg sprung, 1962 N
    // and g 9.81 this is 200 kg; half of that at 0.1 m/s and a 0.02 s step gives 500 N against the
    // slide.
    float load = g > 0.0f ? Mathf::Min(sprungMass, hit.force / g) : sprungMass;
    float mass = load > 0.0f ? 0.5f * load : 0.0f;
    return dt > 0.0f ? hold - localVelocity * (mass / dt) : hold;
}

engine::JointSpring VehicleForceModel::AdaptSpring(engine::JointSpring spring, float sprungMass, float gravityY,
                                                   float suspensionDistance) {
    if (suspensionDistance <= 0.0f) return spring;
    float weight = sprungMass * -gravityY;
    // Without a spring rate the load sinks the wheel to the end of its travel.
    spring.targetPosition = spring.spring > 0.0f ? Mathf::Clamp01(weight / spring.spring / suspensionDistance) : 1.0f;
    // Raises a spring too soft for its load: 300 kg at 9.81 over 0.2 m of travel needs at least
    // 14715 N/m.
    spring.spring = Mathf::Max(spring.spring, weight / suspensionDistance);
    return spring;
}

float VehicleForceModel::ComputeSteerAngle(const VehicleSettings& s, float speed, float speedAngle) {
    float target = s.maxSteerAngle * s.steerInput;
    // Fades limit and assist in from 0.1 to 3 m/s. In reverse it is 0, so neither acts.
    float f = Mathf::Clamp01((speed - 0.1f) / 2.9f);
    if (s.steeringLimit) {
        float denominator = speed * s.steeringLimitRatio * f;
        // At 30 m/s with ratio 0.5 this is asin(3 / 15), about 11.5 degrees. Slow speeds clamp to
        // 90 degrees, which the cap below turns into maxSteerAngle.
        float limit = denominator > 0.0f ? std::asin(Mathf::Clamp01(3.0f / denominator)) * Mathf::Rad2Deg
                                         : s.maxSteerAngle;
        // The limit opens up to the slide angle, so the driver can still steer fully into a slide.
        if (Mathf::Abs(speedAngle) > limit) limit = Mathf::Abs(speedAngle);
        if (limit > s.maxSteerAngle) limit = s.maxSteerAngle;
        target = Mathf::Clamp(target, -limit, limit);
    }
    // Slides up to 2 degrees are ignored and the assist is full from 3: at 10 degrees, ratio 0.5
    // and full speed factor it adds 5 degrees.
    if (s.steeringAssist)
        target += speedAngle * s.steeringAssistRatio * f * Mathf::Clamp01(Mathf::Abs(speedAngle) - 2.0f);
    return Mathf::Clamp(target, -s.maxSteerAngle, s.maxSteerAngle);
}

float VehicleForceModel::WheelSteerAngle(float carSteerAngle, const Wheel& wheel, float positionRatio) {
    if (!wheel.steer) return 0.0f;
    // Rear wheels turn the opposite way, which tightens the turn; a ratio of exactly 0.5 counts as
    // front.
    return positionRatio < 0.5f ? -carSteerAngle : carSteerAngle;
}

float VehicleForceModel::CorrectSteerAngle(float angle, const Quaternion& wheelRotation,
                                           const Quaternion& carRotation) {
    Vector3 turned = Quat::AngleAxis(angle, wheelRotation * Vec::up) * (wheelRotation * Vec::forward);
    Vector3 carUp = carRotation * Vec::up;
    return Vec::SignedAngle(carRotation * Vec::forward, Vec::ProjectOnPlane(turned, carUp), carUp);
}

float VehicleForceModel::SignedSpeedAngle(const Vector3& v, const Vector3& forward, const Vector3& right) {
    float angle = Vec::Angle(v, forward);
    return glm::dot(v, right) >= 0.0f ? angle : -angle;
}

bool VehicleForceModel::WheelMaySleep(const VehicleSettings& s, const WheelData& wd, bool usesHandbrake,
                                      float timeSinceStrongImpact) {
    if (Vec::Magnitude(wd.localVelocity) >= s.sleepVelocity || timeSinceStrongImpact <= 0.2f) return false;
    // isBraking is also set by rolling resistance alone, so an undriven wheel can hold without the
    // brake pedal.
    bool holds = wd.isBraking && Mathf::Abs(wd.localRigForce.y) <= wd.rawTireForce.y &&
                 Mathf::Abs(wd.localRigForce.x) <= wd.rawTireForce.x;
    return holds || (usesHandbrake && s.handbrakeInput > 0.1f);
}

} // namespace KRT
