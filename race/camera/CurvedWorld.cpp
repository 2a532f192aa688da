/*
 * Keeps a CPU copy of the bend beside the shader globals, so both sides bend alike.
 */
#include "race/camera/CurvedWorld.h"

#include <algorithm>

#include "engine/render/Shader.h"

void CurvedWorld::OnEnable() { EnsureIds(); }

void CurvedWorld::EnsureIds() {
    if (idsKnown_) return;
    idsKnown_ = true;
    CurvatureID = engine::Shader::PropertyToID("_Curvature");
    DistanceID = engine::Shader::PropertyToID("_Distance");
    UseCurved = engine::Shader::PropertyToID("_UseCurved");
}

void CurvedWorld::UseCurvedWorld(bool _isUse) {
    EnsureIds();
    useCurved = _isUse;
    engine::Shader::SetGlobalInt(UseCurved, _isUse ? 1 : -1);
    // Switching off also zeroes the stored curvature, so switching on again stays straight until
    // SetCurvedValue is called.
    if (!_isUse) SetCurvedValue(engine::Vector2(0.0f));
}

void CurvedWorld::SetCurvedValue(engine::Vector2 _cur) {
    EnsureIds();
    Curvature = _cur;
    // A zero unit would divide by zero, so the value then passes unscaled; normally 2 becomes
    // 0.002.
    engine::Vector2 scaled = CurvatureScaleUnit != 0 ? _cur / CurvatureScaleUnit : _cur;
    curvature = scaled;
    engine::Shader::SetGlobalVector(CurvatureID, engine::Vector4(scaled.x, scaled.y, 0, 0));
}

void CurvedWorld::SetDistanceValue(float _distance) {
    EnsureIds();
    // Given 4, the CPU keeps 10 while the shader receives 4.
    Distance = std::max(_distance, 10.0f);
    engine::Shader::SetGlobalFloat(DistanceID, _distance);
}
