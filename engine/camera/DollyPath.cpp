/*
 * Treats the waypoints as a polyline and finds points on it by distance. Each query rebuilds the
 * world points, so edits and a moved transform show at once, at the cost of an allocation per
 * call.
 */
#include "engine/camera/DollyPath.h"

#include "engine/core/Transform.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

std::vector<Vector3> DollyPath::WorldPoints() const {
    std::vector<Vector3> out;
    out.reserve(waypoints.size() + 1);
    for (const Vector3& p : waypoints) out.push_back(transform()->TransformPoint(p));
    // Repeating the first point makes the closing segment an ordinary one.
    if (looped && out.size() > 1) out.push_back(out.front());
    return out;
}

float DollyPath::PathLength() const {
    std::vector<Vector3> pts = WorldPoints();
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += Distance(pts[i - 1], pts[i]);
    return len;
}

Vector3 DollyPath::EvaluatePosition(float distance) const {
    std::vector<Vector3> pts = WorldPoints();
    if (pts.empty()) return transform()->position();
    if (pts.size() == 1 || !IsFinite(distance)) return pts.front();
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Distance(pts[i - 1], pts[i]);
    if (!(total > 0)) return pts.front();
    float d = looped ? Repeat(distance, total) : Clamp(distance, 0.0f, total);
    // With segments of 3 m and 4 m, a distance of 5 leaves 2 in the second, halfway along. The
    // last segment also takes any rounding remainder.
    for (size_t i = 1; i < pts.size(); ++i) {
        float seg = Distance(pts[i - 1], pts[i]);
        if (d <= seg || i + 1 == pts.size()) return seg > 0 ? Lerp(pts[i - 1], pts[i], d / seg) : pts[i];
        d -= seg;
    }
    return pts.back();
}

Vector3 DollyPath::EvaluateTangent(float distance) const {
    const float h = 0.05f;
    // Samples 5 cm to either side, which smooths the direction across a corner; at a clamped end
    // only one side contributes.
    Vector3 a = EvaluatePosition(distance - h), b = EvaluatePosition(distance + h);
    Vector3 d = b - a;
    return SqrMagnitude(d) > 1e-10f ? Normalized(d) : transform()->forward();
}

} // namespace engine
