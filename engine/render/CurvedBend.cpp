/*
 * Evaluates the bend for single points and for whole depth ranges from one set of parameters.
 * Callers can read the globals once with FromGlobals and pass the result on, so all tests within a
 * frame agree.
 */
#include "engine/render/CurvedBend.h"

#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

namespace engine {

CurvedBend::Params CurvedBend::FromGlobals() {
    static const int curvatureId = Shader::PropertyToID("_Curvature");
    static const int distanceId = Shader::PropertyToID("_Distance");
    static const int useId = Shader::PropertyToID("_UseCurved");
    Params p;
    Vector4 c = Shader::GetGlobalVector(curvatureId);
    p.curvature = Vector2(c.x, c.y);
    p.distance = Shader::GetGlobalFloat(distanceId);
    p.on = Shader::GetGlobalInt(useId) > 0;
    return p;
}

Vector2 CurvedBend::Offset(float worldZ, float cameraZ, const Params& p) {
    if (!p.on) return Vector2(0.0f);
    float d = std::fabs(worldZ - cameraZ) - p.distance;
    // Written as a negated test so that a NaN distance also gives no bend.
    if (!(d > 0.0f)) return Vector2(0.0f);
    // With distance 10, a point 30 away has d = 20, so a curvature of -0.001 shifts it by -0.4.
    return p.curvature * (d * d);
}

Vector3 CurvedBend::Apply(const Vector3& world, float cameraZ, const Params& p) {
    Vector2 o = Offset(world.z, cameraZ, p);
    return Vector3(world.x + o.x, world.y + o.y, world.z);
}

Vector2 CurvedBend::MaxAbsOffset(float zMin, float zMax, float cameraZ, const Params& p) {
    if (!p.on) return Vector2(0.0f);
    // d^2 grows with |z - camera z|, so the worst case is the end farther from the camera.
    float far = std::max(std::fabs(zMin - cameraZ), std::fabs(zMax - cameraZ));
    float d = far - p.distance;
    if (!(d > 0.0f)) return Vector2(0.0f);
    // Absolute values, because callers widen boxes by this in both directions.
    return glm::abs(p.curvature) * (d * d);
}

} // namespace engine
