#pragma once
// Narrow screens (below 16:9, tablets and 4:3 monitors) would crop a canvas that matches
// height, so there the canvas scaler on the same object matches width; wider screens
// keep the scene's setting. Decided when the object is created and again whenever the
// window changes size (a desktop window can be resized from one side of 16:9 to the other).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScale : public Component {
public:
    static constexpr float kWideAspect = 1.7777778f;  // 16:9

    void Awake() override;
    void LateUpdate() override;
    // The rule, for a screen of the given size and the scene's match value.
    static float MatchFor(float width, float height, float sceneMatch);

private:
    void Apply();
    float sceneMatch_ = 0;
    Vector2 appliedFor_{-1, -1};
};

} // namespace engine
