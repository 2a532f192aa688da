/*
 * Evaluates the path at the current distance and adds the offset turned by the tangent, leaving
 * `out` untouched without a path.
 */
#include "engine/camera/TrackedDolly.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

bool TrackedDolly::Position(Vector3& out) const {
    DollyPath* p = path.get();
    if (!p) return false;
    out = p->EvaluatePosition(pathPosition);
    if (SqrMagnitude(pathOffset) > 0) out += LookRotation(p->EvaluateTangent(pathPosition)) * pathOffset;
    return true;
}

} // namespace engine
