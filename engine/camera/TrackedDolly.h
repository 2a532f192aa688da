#pragma once
// The body stage that rides a virtual camera along a DollyPath: the camera sits at
// `pathPosition` metres along the path, plus `pathOffset` in the path's frame.
#include "engine/camera/DollyPath.h"
#include "engine/core/Ref.h"

namespace engine {

struct TrackedDolly {
    Ref<DollyPath> path;
    float pathPosition = 0;  // m along the path
    Vector3 pathOffset{0.0f};

    // 0 without a path.
    float PathLength() const { return path ? path->PathLength() : 0.0f; }
    bool Position(Vector3& out) const;  // false without a path
};

} // namespace engine
