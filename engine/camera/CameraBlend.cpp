/*
 * Turns the time since a camera change into a blend weight.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/core/Math.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

float CameraBlend::Weight(float elapsed) const {
    if (isCut()) return 1.0f;
    float t = Clamp01(elapsed / time);
    // Smoothstep starts and ends gently: t = 0.25 gives 0.156.
    return style == Style::Linear ? t : t * t * (3.0f - 2.0f * t);
}

} // namespace engine
