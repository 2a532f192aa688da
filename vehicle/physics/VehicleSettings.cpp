/*
 * Keeps the tunables within the ranges the force code divides and clamps by, and turns the setting
 * enums into names. Each part stands on its own and holds no state.
 */
#include "vehicle/physics/VehicleSettings.h"

#include "engine/core/Math.h"

#include <initializer_list>

namespace KRT {

void VehicleSettings::Validate() {
    using engine::Mathf::Max;
    // Walks the fields by pointer so that one rule covers them all; balances, ratios and driver
    // inputs are left as they are.
    for (float* v : {&maxSpeedForward, &maxSpeedReverse, &aeroDrag, &maxDriveForce, &maxDriveSlip, &maxBrakeForce,
                     &maxBrakeSlip, &maxHandbrakeSlip})
        *v = Max(*v, 0.0f);
    // A zero scale would divide by zero; ComputeTireForces applies the same floor, since these
    // fields can be written after this call.
    driveForceToMaxSlip = Max(driveForceToMaxSlip, 1.0f);
    brakeForceToMaxSlip = Max(brakeForceToMaxSlip, 1.0f);
}

const char* ToString(VehicleSettings::CenterOfMassMode v) {
    switch (v) {
    case VehicleSettings::CenterOfMassMode::Transform: return "Transform";
    case VehicleSettings::CenterOfMassMode::Parametric: return "Parametric";
    }
    // Reached only by a number outside the enum, such as one cast from an integer.
    return "Unknown";
}

const char* ToString(VehicleSettings::BrakeMode v) {
    switch (v) {
    case VehicleSettings::BrakeMode::Slip: return "Slip";
    case VehicleSettings::BrakeMode::Ratio: return "Ratio";
    }
    return "Unknown";
}

const char* ToString(VehicleSettings::UpdateRate v) {
    switch (v) {
    case VehicleSettings::UpdateRate::OnUpdate: return "OnUpdate";
    case VehicleSettings::UpdateRate::OnFixedUpdate: return "OnFixedUpdate";
    case VehicleSettings::UpdateRate::Disabled: return "Disabled";
    }
    return "Unknown";
}

const char* ToString(VehicleSettings::PositionMode v) {
    switch (v) {
    case VehicleSettings::PositionMode::Accurate: return "Accurate";
    case VehicleSettings::PositionMode::Fast: return "Fast";
    }
    return "Unknown";
}

} // namespace KRT
