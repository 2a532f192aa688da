#pragma once
// How far and how fast: the distance gain of a positional source and the doppler pitch
// factor. The audio system computes both itself (the device mixes with distance
// attenuation off), so every output, headless included, hears the same rules.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {

enum class AudioRolloffMode {
    Logarithmic,  // min / distance beyond the minimum distance, held from the maximum on
    Linear,       // 1 at the minimum distance down to 0 at the maximum
    Custom,       // a curve over distance / maximum distance (0..1), giving the gain
};
const char* AudioRolloffModeName(AudioRolloffMode m);

// Gain 0..1 at `distance`. A non-finite distance is treated as the maximum.
float DistanceGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                   const AnimationCurve& custom);

inline constexpr float kSpeedOfSound = 343.3f;  // m/s

// Pitch factor heard by a listener: velocities in m/s, `level` scales both (0 = none).
// Bounded to 0.5..2 so a teleport (a huge one-frame velocity) cannot squeal.
float DopplerFactor(const Vector3& sourcePos, const Vector3& sourceVel, const Vector3& listenerPos,
                    const Vector3& listenerVel, float level);

} // namespace engine
