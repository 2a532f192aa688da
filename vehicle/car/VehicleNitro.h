#pragma once
// The car's nitro. For now a stand-in with the boost flag the driver reads (a boosting
// car gets full throttle); the car-components issue builds the boost, its speed factor,
// push and sound.
#include "engine/core/Component.h"

class VehicleNitro : public engine::Component {
public:
    bool boostSuccess() const { return _boosting; }
    bool _boosting = false;  // written directly by tests and the demo scene for now
};
