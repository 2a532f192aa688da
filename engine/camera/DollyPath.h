#pragma once
// A path for a tracked dolly: waypoints in the object's local space joined by straight
// segments, measured in metres of world space. Positions beyond the ends clamp, or wrap
// on a looped path.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class DollyPath : public Component {
public:
    std::vector<Vector3> waypoints;  // local space
    bool looped = false;

    float PathLength() const;                          // m, world space
    Vector3 EvaluatePosition(float distance) const;    // world space
    Vector3 EvaluateTangent(float distance) const;     // unit, world space; forward when empty

private:
    std::vector<Vector3> WorldPoints() const;
};

} // namespace engine
