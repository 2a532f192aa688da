#pragma once
// One wheel of a car as its template configures it: the wheel collider that carries the
// suspension, the visual wheel and brake caliper, and which functions act on it.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace KRT {

struct Wheel {
    engine::Ref<engine::WheelCollider> wheelCollider;
    engine::Ref<engine::Transform> wheelTransform;    // visual wheel, optional
    engine::Ref<engine::Transform> caliperTransform;  // visual brake caliper, optional
    bool steer = false;
    bool drive = false;
    bool brake = false;
    bool handbrake = false;
};

} // namespace KRT
