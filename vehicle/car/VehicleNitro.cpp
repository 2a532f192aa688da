#include "vehicle/car/VehicleNitro.h"

#include "vehicle/physics/VehicleController.h"

void VehicleNitro::SetBoostSuccess(bool on) {
    if (on == _boosting) return;
    if (!vehicleController) vehicleController = GetComponent<KRT::VehicleController>();
    if (KRT::VehicleController* vc = vehicleController.get()) {
        if (on) vc->maxSpeedForward *= nitroScaleSpeed;
        else if (nitroScaleSpeed != 0) vc->maxSpeedForward /= nitroScaleSpeed;
    }
    _boosting = on;
}
