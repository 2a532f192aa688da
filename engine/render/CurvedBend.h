#pragma once
// The curved-world bend as the vertex stage applies it, on the CPU: a point at world
// depth z is moved by curvature.xy * d^2 in x and y, with d = |z - camera z| - distance,
// only where d > 0 and only while "_UseCurved" is positive. The values come from the
// global shader values "_Curvature", "_Distance" and "_UseCurved" (see Shader.h); the
// built-in world shader runs the same formula, and a test holds the two together.
#include "engine/core/Math.h"

namespace engine {

class CurvedBend {
public:
    struct Params {
        Vector2 curvature{0.0f};
        float distance = 0.0f;
        bool on = false;
    };

    static Params FromGlobals();
    static Vector2 Offset(float worldZ, float cameraZ, const Params& p);
    static Vector3 Apply(const Vector3& world, float cameraZ, const Params& p);
    static Vector3 Apply(const Vector3& world, float cameraZ) { return Apply(world, cameraZ, FromGlobals()); }
    // The largest |offset| per axis for any z in [zMin, zMax] (renderer bounds grow by it
    // so bent geometry is not culled).
    static Vector2 MaxAbsOffset(float zMin, float zMax, float cameraZ, const Params& p);
};

} // namespace engine
