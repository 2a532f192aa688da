/*
 * Publishes the button state to the shared static input once per physics step, so a setter or
 * ClearCached shows there only after the next step.
 */
#include "vehicle/physics/InputManager.h"

#include "engine/core/Math.h"

namespace KRT {

InputManager::MobileInputStruct InputManager::MobileInput;

void InputManager::ClearCached() { MobileInputTarget = MobileInputStruct{}; }

float InputManager::MobileAccel(const MobileInputStruct& target, float autoAccel, float steerAccel, float boostAccel) {
    using engine::Mathf::Max;
    float brake = target.brakeInput;
    // The brake lowers the automatic demand but not the gas button: with gas 0.3, auto 1 and brake
    // 0.8 the result is 0.3.
    float accel = Max(target.accelInput, autoAccel - brake);
    accel = Max(accel, engine::Mathf::Abs(target.steerInput) * steerAccel - brake);
    return Max(accel, (target.boostButton ? boostAccel : 0.0f) - brake);
}

void InputManager::FixedUpdate() {
    if (!enableMobileInput) return;
    MobileInput.brakeInput = MobileInputTarget.brakeInput;
    MobileInput.steerInput = MobileInputTarget.steerInput;
    MobileInput.boostButton = MobileInputTarget.boostButton;
    MobileInput.accelInput = MobileAccel(MobileInputTarget, mobileAutoAccel, mobileSteerAccel, mobileBoostAccel);
}

} // namespace KRT
