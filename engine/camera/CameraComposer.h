#pragma once
// The aim stage of a virtual camera: turns the camera so that its look-at target sits at
// the screen point (screenX, screenY). Inside the dead zone the camera does not turn;
// between the dead zone and the soft zone it turns with damping; the target is never
// let out of the soft zone. Zone sizes are fractions of the screen (1 = whole width or
// height), centred on the screen point.
#include "engine/core/Math.h"

namespace engine {

struct CameraComposer {
    Vector3 trackedObjectOffset{0.0f};  // m, in the target's space
    float screenX = 0.5f, screenY = 0.5f;
    float deadZoneWidth = 0.0f, deadZoneHeight = 0.0f;
    float softZoneWidth = 0.8f, softZoneHeight = 0.8f;
    float horizontalDamping = 0.5f, verticalDamping = 0.5f;  // s; 0 turns at once

    // The new rotation of a camera at `camera` turned by `current`, aiming at `target`.
    Quaternion Aim(const Quaternion& current, const Vector3& camera, const Vector3& target, float verticalFov,
                   float aspect, float dt) const;
};

} // namespace engine
