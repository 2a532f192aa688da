#pragma once
// Narrow screens (below 16:9, tablets and 4:3 monitors) would crop a canvas that matches
// height, so there the canvas scaler on the same object matches width; wider screens
// keep the scene's setting. Decided once, when the object is created.
#include "engine/core/Component.h"

class CanvasScale : public engine::Component {
public:
    static constexpr float kWideAspect = 1.7777778f;  // 16:9

    void Awake() override;
    // The rule, for a screen of the given size and the scene's match value.
    static float MatchFor(float width, float height, float sceneMatch);
};
