#pragma once
// The car's nitro. For now a stand-in with the boost switch and its speed factor: a boost
// raises the simulation's top speed by `nitroScaleSpeed` (and the driver gives full
// throttle); the car-components issue adds the push, the fading boost sound and the
// look-up of the car's parts when it is created. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KRT {
class VehicleController;
}

class VehicleNitro : public engine::Component {
public:
    float nitroScaleSpeed = 1.2f;
    float nitroForce = 100;  // not applied yet
    engine::Ref<KRT::VehicleController> vehicleController;  // found on the car when unset
    bool useEffect = false;  // the race wants the flame while boosting

    bool boostSuccess() const { return _boosting; }
    // A real change scales the top speed once: true multiplies it by nitroScaleSpeed,
    // false divides it again, so a pair restores it.
    void SetBoostSuccess(bool on);
    bool _boosting = false;
};
