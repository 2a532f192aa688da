#pragma once
// Scene-wide look: ambient light, distance fog and the sky. Themes switch these at run
// time (day, sunset, night, fog); the next frame draws with the new values. The values
// are process-wide, like the familiar engine's render settings. Main thread only.
#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace engine {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.6f, 0.65f, 0.7f, 1.0f};
    static inline float fogDensity = 0.01f;         // exponential modes
    static inline float fogStartDistance = 50.0f;   // m, linear mode
    static inline float fogEndDistance = 300.0f;    // m, linear mode
    static inline Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    // Drawn behind everything by cameras that clear to the sky; none: their background colour.
    static inline MaterialPtr skybox;

    // The light the sky's sun disc and lens flares follow; none: the brightest
    // directional light.
    static Light* sun();
    static void SetSun(Light* light);

    // How much of an object's colour the fog has replaced at `distance` metres (0..1).
    static float FogFactor(float distance);
    // Back to the values above (tests and scene swaps).
    static void Reset();
};

} // namespace engine
