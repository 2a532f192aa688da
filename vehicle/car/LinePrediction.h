#pragma once
// The aiming line of the car. It draws nothing in this game (the race hides its object
// at the start); DrawLine only checks that both renderers are there.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

class LinePrediction : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRendererHit;
    engine::Ref<engine::LineRenderer> lineRendererDead;
    float vetexCount = 12;

    void DrawLine(engine::Vector3 start, engine::Vector3 end);
};
