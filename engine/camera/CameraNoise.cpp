/*
 * Keeps a running noise phase and samples it as smooth position and rotation offsets; Advance
 * moves the phase, sampling leaves it unchanged.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

void CameraNoise::Advance(float dt) {
    // The gain scales each step, not the total, so changing it alters the speed without a jump in
    // the shake.
    if (IsFinite(dt) && dt > 0) phase_ += dt * frequencyGain;
}

Vector3 CameraNoise::Sample(const Vector3& amplitude, float seed) const {
    const float w = 6.2831853f * frequency;
    auto axis = [&](float s) {
        // Two octaves with an irrational ratio; the sum stays within +-1.
        return 0.65f * std::sin(w * phase_ + s) + 0.35f * std::sin(w * 2.618f * phase_ + 1.7f * s);
    };
    return amplitude * amplitudeGain * Vector3(axis(seed), axis(seed + 2.1f), axis(seed + 4.3f));
}

Vector3 CameraNoise::PositionOffset() const { return Sample(positionAmplitude, 0.5f); }

// A seed other than the position's keeps the two shakes out of step.
Quaternion CameraNoise::RotationOffset() const { return Euler(Sample(rotationAmplitude, 3.3f)); }

} // namespace engine
