#pragma once
// The player driver's decisions, apart from the component so they can be checked on
// their own: from the raw controls and the car's signed speed to the four inputs handed
// to the simulation, the heading assist's steering, the body lean and the stuck heading.
#include "engine/core/Math.h"
#include "foundation/data/ControlVihecle.h"
#include "vehicle/physics/InputManager.h"

namespace KRT {

struct PlayerControls {
    float steerAxis = 0.0f;             // -1..1
    float throttleAndBrakeAxis = 0.0f;  // -1..1: + gas, - brake
    float handbrakeAxis = 0.0f;         // 0..1
    InputManager::MobileInputStruct mobile;
    float tiltSideways = 0.0f;  // device acceleration across the screen, g
    ControlVihecle control = ControlVihecle::Right;
    bool useGasButton = true;   // off: the car always accelerates, only the brake holds it
    bool nitroBoosting = false;
};

struct PlayerDecision {
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float tempSteerInput = 0.0f;     // steer handed over, before the heading assist
    float tempthrottleInput = 0.0f;  // throttle handed over
};

class DriverInputModel {
public:
    static constexpr float kTiltGain = 0.28f;      // steer per g of sideways tilt
    static constexpr float kTiltDeadZone = 0.018f;

    // Forward, reverse and braking from the signed speed (0.1 m/s thresholds): at a
    // standstill the brake reverses, rolling backwards the gas brakes first.
    static PlayerDecision DecidePlayerInput(const PlayerControls& controls, float speed);

    // The heading error the assist steers by: the world forward axis in the car's frame
    // against the car's right axis; for a car yawed by t on flat ground, -sin 2t.
    static float HeadingError(const engine::Quaternion& carRotation);
    // The assist's steering: beyond the limit a steer further away is cancelled; inside
    // it, with no steer, the steer creeps toward d. True when the body is corrected.
    static bool AssistSteer(float d, float cosValue, float& tempSteerInput, float dt);

    // One step of the body lean: leans against the steer up to about 30 degrees, twice as
    // fast when the steer reverses against the lean, else eases back to 0.
    static void Lean(float& eulerAnglesZ, float& leanValueScale, float steer, float leanValue, float dt);

    // The car's heading about the vertical, -180..180 degrees (+ to the right).
    static float SignedYaw(const engine::Quaternion& rotation);
};

} // namespace KRT
