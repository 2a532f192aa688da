#pragma once
// State of the on-screen race buttons. The buttons (bound in the race scene) write
// MobileInputTarget through the four setters; every physics step the manager publishes
// it into the static MobileInput, turning the button states into an acceleration demand.
// MobileInput is shared by every driver in the scene; only the player's reads it.
// Main thread only.
#include "engine/core/Component.h"

namespace KRT {

class InputManager : public engine::Component {
public:
    struct MobileInputStruct {
        float accelInput = 0.0f;  // 0..1
        float brakeInput = 0.0f;  // 0..1
        float steerInput = 0.0f;  // -1..1
        bool boostButton = false;
    };

    bool enableMobileInput = true;
    float mobileAutoAccel = 0.0f;   // acceleration demanded with no button held
    float mobileSteerAccel = 0.0f;  // acceleration demanded per unit of steer held
    float mobileBoostAccel = 0.0f;  // acceleration demanded while the nitro button is held
    static MobileInputStruct MobileInput;
    MobileInputStruct MobileInputTarget;

    void SetAccelMobile(float accel) { MobileInputTarget.accelInput = accel; }
    void SetBrakeMobile(float brake) { MobileInputTarget.brakeInput = brake; }
    void SetSteerMobile(float steer) { MobileInputTarget.steerInput = steer; }
    void SetBoostMobile(bool boostIn) { MobileInputTarget.boostButton = boostIn; }
    // Every button released (the in-race screen calls it at race set-up).
    void ClearCached();
    void RestartLevel() {}

    // The published acceleration: the largest of the gas button and the automatic
    // demands, each less the brake.
    static float MobileAccel(const MobileInputStruct& target, float autoAccel, float steerAccel, float boostAccel);

    void FixedUpdate() override;
};

} // namespace KRT
