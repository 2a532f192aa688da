#pragma once
// What a virtual camera hands the brain each frame: where the lens is, where it points,
// and how wide it sees. Blends mix two of these.
#include "engine/core/Math.h"

namespace engine {

struct CameraPose {
    Vector3 position{0.0f};
    Quaternion rotation = Quat::Identity();
    float fieldOfView = 60.0f;  // vertical, degrees

    // t = 0 gives a, 1 gives b; rotations take the shortest arc.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        CameraPose p;
        p.position = Vec::Lerp(a.position, b.position, t);
        p.rotation = Quat::Slerp(a.rotation, b.rotation, t);
        p.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
        return p;
    }
};

} // namespace engine
