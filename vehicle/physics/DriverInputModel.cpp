/*
 * Works out the player's driving inputs with static functions that keep no state. What must last
 * between steps, such as the lean and its scale, belongs to the caller and is updated through
 * references.
 */
#include "vehicle/physics/DriverInputModel.h"

namespace KRT {

using engine::Quaternion;
using engine::Vector3;
namespace Mathf = engine::Mathf;
namespace Vec = engine::Vec;
namespace Quat = engine::Quat;

PlayerDecision DriverInputModel::DecidePlayerInput(const PlayerControls& c, float speed) {
    const bool tilt = c.control == ControlVihecle::TiltSteering;
    PlayerDecision d;
    float steer = c.steerAxis + (tilt ? c.tiltSideways * kTiltGain : c.mobile.steerInput);
    d.steerInput = Mathf::Clamp(steer, -1.0f, 1.0f);
    d.handbrakeInput = Mathf::Clamp01(c.handbrakeAxis);
    float gas = c.useGasButton ? Mathf::Clamp01(c.throttleAndBrakeAxis + c.mobile.accelInput) : 1.0f;
    // Pulling the axis to -1 gives full brake, while a positive axis cancels a held brake button.
    float brake = Mathf::Clamp01(c.mobile.brakeInput - c.throttleAndBrakeAxis);

    // Below this speed the brake is tested before the gas: without a gas button gas is always 1,
    // and reverse would never be reached.
    if (speed > 0.1f) {
        d.throttleInput = gas;
        d.brakeInput = brake;
    } else if (brake > 0.1f) {
        d.throttleInput = -brake;  // reverse
    } else if (gas > 0.1f) {
        if (speed < -0.1f)
            d.brakeInput = gas;  // rolling backwards: the gas brakes first
        else
            d.throttleInput = gas;
    }

    d.tempthrottleInput = d.throttleInput;
    d.tempSteerInput = tilt && Mathf::Abs(d.steerInput) <= kTiltDeadZone ? 0.0f : d.steerInput;
    if (!c.useGasButton && d.brakeInput != 0.0f) d.tempthrottleInput = 0.0f;
    // Comes last, so nitro gives full throttle even while braking.
    if (c.nitroBoosting) d.tempthrottleInput = 1.0f;
    return d;
}

float DriverInputModel::HeadingError(const Quaternion& carRotation) {
    // Deliberately mixes frames (a local vector against a world axis): the assist was tuned on it.
    Vector3 worldForwardLocal = Quat::Inverse(carRotation) * Vec::forward;
    // A car yawed 10 degrees to the right gives -sin 20, about -0.34.
    return glm::dot(worldForwardLocal, carRotation * Vec::right);
}

bool DriverInputModel::AssistSteer(float d, float cosValue, float& tempSteerInput, float dt) {
    if (Mathf::Abs(d) > cosValue) {
        if (tempSteerInput * d < 0.0f) tempSteerInput = 0.0f;
        return true;
    }
    if (tempSteerInput == 0.0f) {
        // The steer is 0 here, so a 0.02 s step sets it to 0.24 of d.
        tempSteerInput += (d - tempSteerInput) * Mathf::Clamp01(12.0f * dt);
        return true;
    }
    return false;
}

void DriverInputModel::Lean(float& eulerAnglesZ, float& leanValueScale, float steer, float leanValue, float dt) {
    float lean = eulerAnglesZ;
    // A positive steer drives the lean negative, so equal signs mean the steer has reversed
    // against the lean.
    if (lean * steer > 0.0f)
        leanValueScale = 2.0f;
    else if (lean * steer < 0.0f)
        leanValueScale = 1.0f;
    // The limit is tested before the step, so the lean can pass 30 by one step; the easing branch
    // then pulls it back.
    if ((lean > -30.0f && steer > 0.1f) || (lean < 30.0f && steer < -0.1f))
        lean -= steer * leanValueScale * dt * leanValue;
    else
        lean = Mathf::Lerp(lean, 0.0f, Mathf::Clamp01(6.0f * dt));
    eulerAnglesZ = lean;
}

float DriverInputModel::SignedYaw(const Quaternion& rotation) {
    float y = Quat::ToEuler(rotation).y;
    // 350 becomes -10, while exactly 180 stays 180.
    return y > 180.0f ? y - 360.0f : y;
}

} // namespace KRT
