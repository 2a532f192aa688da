#pragma once
// The wiggle that draws the eye to a rewarded-ad button: while active, every
// highlightDuration seconds of game time it rocks right, rocks left and pulses. The
// button's rectangle is taken at start, so the first activation (which comes before the
// start) shows no wiggle; every later one restarts the loop from rest. Main thread only.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class UIButtonAds : public engine::Component {
public:
    int strength = 6;               // vibrato of the punches
    float highlightDuration = 2;    // s, one cycle
    float rotateAngle = 10;         // degrees
    float scaleExtra = 0.1f;
    engine::Ref<engine::RectTransform> rectTransform;
    bool isActive = true;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence Loop();
    engine::SequenceHandle loop_;
};
