#pragma once
// The car's tyre, drive and steering arithmetic, apart from the physics world so it can
// be checked on its own: every function reads the tunables and one wheel's state and
// writes results, nothing else. VehicleController calls it once per wheel per physics
// step. Divisions are guarded at their source, so no NaN or infinity leaves here.
#include "engine/core/Math.h"
#include "engine/physics/WheelCollider.h"
#include "vehicle/physics/VehicleSettings.h"
#include "vehicle/physics/WheelData.h"

namespace KRT {

// Remembers the last bias and its exponent, so the logarithm runs only when the bias
// changes (it alternates between forceCurveShape and 0.9999 around half top speed).
struct BiasLerpContext {
    float lastBias = -1.0f;
    float lastExponent = 0.0f;
};

class VehicleForceModel {
public:
    // Bias(x, b): 0 for x <= 0, 1 for x >= 1, 0 for b <= 0, 1 for b >= 1, x for b = 0.5,
    // else x^(ln b / ln 0.5).
    static float Bias(float x, float b, BiasLerpContext& ctx);
    // Bias for bias <= 0.5, its mirror 1 - Bias(1 - |x|, 1 - bias) above; odd in x.
    static float BiasedLerp(float x, float bias, BiasLerpContext& ctx);

    // 2 value (bias positionRatio + (1 - bias)(1 - positionRatio)).
    static float GetBalancedValue(float value, float bias, float positionRatio);
    // value (positionRatio clamp01(2 bias) + (1 - positionRatio) clamp01(2 (1 - bias))).
    static float GetRampBalancedValue(float value, float bias, float positionRatio);
    // atan2(sideways, |forward|) in radians; 0 below 0.01 m/s.
    static float ComputeSlipAngle(const engine::Vector2& localVelocity);
    static float ComputeCombinedSlip(const engine::Vector2& localVelocity, const engine::Vector2& tireSlip);

    // The drive-force curve: `demanded` limited by the share of `max` left at the
    // signed speed `speed`; at or above top speed only a force against the motion.
    static float DriveForce(const VehicleSettings& s, float speed, float demanded, float max, BiasLerpContext& ctx);

    // Tyre forces, slips and spin of one wheel from its contact state (localVelocity,
    // localRigForce, downforce, grounded, groundMaterial, positionRatio) at the car's
    // signed speed. `radius` must be positive.
    static void ComputeTireForces(const VehicleSettings& s, WheelData& wd, float radius, float speed,
                                  BiasLerpContext& ctx);

    // The force that would stop the contact sliding within the step `dt`, with the
    // slope-holding part below 1 m/s. (x sideways, y forward.)
    static engine::Vector2 ComputeRigForce(const engine::Vector2& localVelocity, const engine::Vector3& velocity,
                                           const engine::WheelHit& hit, float sprungMass,
                                           const engine::Vector3& gravity, float dt);

    // The spring that rests the wheel at its static compression under `sprungMass`
    // and can carry that load within the travel; the damper is kept.
    static engine::JointSpring AdaptSpring(engine::JointSpring spring, float sprungMass, float gravityY,
                                           float suspensionDistance);

    // The car's steer angle in degrees from steerInput, with the limit and the
    // counter-steer assist, at signed speed `speed` and slide angle `speedAngle`.
    static float ComputeSteerAngle(const VehicleSettings& s, float speed, float speedAngle);
    // The steer angle of one wheel: the car's on a front steer wheel, its negative on a
    // rear one, else 0.
    static float WheelSteerAngle(float carSteerAngle, const Wheel& wheel, float positionRatio);
    // The angle the collider must steer so the wheel turns by `angle` relative to the
    // car even when the wheel's frame is tilted: the wheel forward turned by `angle`
    // about the wheel up, laid into the car's horizontal plane, measured from the car's
    // forward (positive toward its right).
    static float CorrectSteerAngle(float angle, const engine::Quaternion& wheelRotation,
                                   const engine::Quaternion& carRotation);

    // Angle in degrees between `v` and `forward`, positive when v points to the right
    // side; 0 when the lengths' product is below 1e-15.
    static float SignedSpeedAngle(const engine::Vector3& v, const engine::Vector3& forward,
                                  const engine::Vector3& right);

    // Whether a slow wheel may rest: it holds (braking within its friction) or the
    // handbrake is pulled, and no strong impact came in the last 0.2 s.
    static bool WheelMaySleep(const VehicleSettings& s, const WheelData& wd, bool usesHandbrake,
                              float timeSinceStrongImpact);
};

} // namespace KRT
