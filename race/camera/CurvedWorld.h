#pragma once
// The curved-world controller: the only writer of the renderer's global bend values
// "_Curvature" (xy: the curvature divided by CurvatureScaleUnit), "_Distance" (where
// the bend starts, as given) and "_UseCurved" (1 on, -1 off). The road is straight; the
// curve the player sees is this view effect, and CurvedTrasform bends chosen objects
// the same way on the CPU. Lives in the main scene and keeps its values across races.
// Main thread only.
#include "engine/core/Math.h"
#include "foundation/app/StaticInstance.h"

class CurvedWorld : public Singleton<CurvedWorld> {
public:
    engine::Vector2 Curvature{0.0f};  // the last curvature passed in, unscaled
    float Distance = 100;             // m from the camera along z where the bend starts (>= 10)
    bool useCurved = true;
    float CurvatureScaleUnit = 1000;
    int CurvatureID = 0;
    int DistanceID = 0;
    int UseCurved = 0;
    engine::Vector2 curvature{0.0f};  // Curvature / CurvatureScaleUnit: what the bend uses

    void UseCurvedWorld(bool _isUse);
    void SetCurvedValue(engine::Vector2 _cur);
    // The shader gets the distance as given; the CPU bend never starts nearer than 10 m.
    void SetDistanceValue(float _distance);
    engine::Vector2 GetOldValue() const { return Curvature; }

    void OnEnable() override;

private:
    // A setter may run before the object was ever enabled.
    void EnsureIds();
    bool idsKnown_ = false;
};
