#pragma once
// The noise stage of a virtual camera: a hand-held shake of the pose, a sum of sines at
// unrelated frequencies so it never visibly repeats. The profile gives the shake at
// gain 1; amplitudeGain scales its size and frequencyGain its speed (0 stills it).
#include "engine/core/Math.h"

namespace engine {

struct CameraNoise {
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    Vector3 positionAmplitude{0.0f};            // m at gain 1
    Vector3 rotationAmplitude{0.6f, 0.6f, 0.3f};  // degrees at gain 1 (pitch, yaw, roll)
    float frequency = 1.2f;                     // Hz at gain 1

    void Advance(float dt);
    Vector3 PositionOffset() const;   // m, in camera space
    Quaternion RotationOffset() const;

private:
    Vector3 Sample(const Vector3& amplitude, float seed) const;
    float phase_ = 0;  // s of noise time
};

} // namespace engine
