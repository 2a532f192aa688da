/*
 * Turns a distance into a fog amount from the current static settings and holds the chosen sun in
 * a reference private to this code. Reset puts both back to their starting state.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "engine/render/Light.h"

#include <cmath>

namespace engine {
namespace {
Ref<Light>& SunRef() {
    static Ref<Light> sun;
    return sun;
}
} // namespace

Light* RenderSettings::sun() { return SunRef().get(); }
void RenderSettings::SetSun(Light* light) { SunRef() = light; }

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 0.0f;
    distance = std::max(distance, 0.0f);
    switch (fogMode) {
    case FogMode::Linear: {
        float span = fogEndDistance - fogStartDistance;
        // An empty or reversed span would divide by zero or flip the ramp, so fog becomes a step
        // at the end distance. With the defaults, 175 m gives (175 - 50) / 250 = 0.5.
        if (span <= 0.0f) return distance >= fogEndDistance ? 1.0f : 0.0f;
        return Mathf::Clamp01((distance - fogStartDistance) / span);
    }
    case FogMode::Exponential:
        return 1.0f - std::exp(-fogDensity * distance);
    case FogMode::ExponentialSquared: {
        float k = fogDensity * distance;
        return 1.0f - std::exp(-k * k);
    }
    }
    return 0.0f;
}

void RenderSettings::Reset() {
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = Color(0.6f, 0.65f, 0.7f, 1.0f);
    fogDensity = 0.01f;
    fogStartDistance = 50.0f;
    fogEndDistance = 300.0f;
    ambientLight = Color(0.35f, 0.37f, 0.42f, 1.0f);
    skybox.reset();
    SunRef() = nullptr;
}

} // namespace engine
