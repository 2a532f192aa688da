#pragma once
// The curved-world controller. For now a stand-in that keeps the switch, the curvature and
// the distance; the cameras-and-curved-world issue drives the renderer's bend from them.
#include "engine/core/Math.h"
#include "foundation/app/StaticInstance.h"

#include <algorithm>

class CurvedWorld : public Singleton<CurvedWorld> {
public:
    void UseCurvedWorld(bool on) {
        useCurved = on;
        if (!on) SetCurvedValue(engine::Vector2(0.0f));
    }
    void SetCurvedValue(engine::Vector2 cur) { Curvature = cur; }
    void SetDistanceValue(float distance) { Distance = std::max(distance, 10.0f); }
    bool useCurved = false;
    engine::Vector2 Curvature{0.0f};  // the last curvature passed in
    float Distance = 100;             // m from the camera where the bend starts
};
