/*
 * Turns distance and motion into two plain numbers, a gain and a pitch factor. Both functions keep
 * no state, bound their inputs first and their result last, so odd positions or speeds still give
 * a finite value.
 */
#include "engine/audio/Attenuation.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* AudioRolloffModeName(AudioRolloffMode m) {
    switch (m) {
    case AudioRolloffMode::Logarithmic: return "Logarithmic";
    case AudioRolloffMode::Linear: return "Linear";
    case AudioRolloffMode::Custom: return "Custom";
    }
    return "Logarithmic";
}

float DistanceGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                   const AnimationCurve& custom) {
    float maxD = std::max(maxDistance, 1e-3f);
    float minD = std::clamp(minDistance, 0.0f, maxD);
    float d = std::isfinite(distance) ? std::max(distance, 0.0f) : maxD;
    float g = 1;
    switch (mode) {
    case AudioRolloffMode::Logarithmic:
        // A zero minimum would divide 0 by 0 at the source itself.
        if (minD <= 0) return d <= 0 ? 1.0f : 0.0f;
        g = minD / std::clamp(d, minD, maxD);
        break;
    case AudioRolloffMode::Linear:
        g = maxD > minD ? 1.0f - std::clamp((d - minD) / (maxD - minD), 0.0f, 1.0f) : (d <= minD ? 1.0f : 0.0f);
        break;
    case AudioRolloffMode::Custom:
        g = custom.Evaluate(std::min(d / maxD, 1.0f));
        break;
    }
    return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f;
}

float DopplerFactor(const Vector3& sourcePos, const Vector3& sourceVel, const Vector3& listenerPos,
                    const Vector3& listenerVel, float level) {
    // Written as a negation so that a NaN level also returns 1.
    if (!(level > 0)) return 1;
    Vector3 dir = Vec::Normalized(sourcePos - listenerPos);  // listener -> source
    if (Vec::SqrMagnitude(dir) == 0) return 1;
    // Positive when the source moves away / the listener moves towards the source.
    float vs = std::clamp(Vec::Dot(sourceVel, dir) * level, -0.5f * kSpeedOfSound, 0.5f * kSpeedOfSound);
    float vl = std::clamp(Vec::Dot(listenerVel, dir) * level, -0.5f * kSpeedOfSound, 0.5f * kSpeedOfSound);
    float f = (kSpeedOfSound + vl) / (kSpeedOfSound + vs);
    return std::isfinite(f) ? std::clamp(f, 0.5f, 2.0f) : 1.0f;
}

} // namespace engine
